/*
 * Builds small canvases with the ui helper functions and checks the pieces they make: position,
 * sprite, colour, child order and what a tap does. Taps go through UiEvents at the centre of a
 * piece, and the Listener on the canvas writes down the message that arrives with the sender's
 * name. A test can therefore tell which control took the tap, and that a label or caption above it
 * did not.
 */
#include "ui/ui_kit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

// Notes the taps and switches that reach it.
class Listener : public Cloneable<Listener, Behaviour> {
public:
    // Entries stay in order of arrival, so comparing the whole list also catches extra or swapped
    // messages.
    std::vector<std::string> heard;
    void OnClick(const std::string& name) { heard.push_back("click " + name); }
    void upSpeed(const std::string& name) { heard.push_back("switch " + name); }
    const MessageTable& messages() const override {
        // Messages are sent by name, so a handler must be entered here to be reached. The table is
        // static and is built once, on the first call.
        static const MessageTable table = {{"OnClick", &Listener::OnClick},
                                           {"upSpeed", &Listener::upSpeed}};
        return table;
    }
};

class UiKitTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the canvas needs the runtime and the
    // listener needs the canvas, so these three lines must keep their order.
    Runtime rt;
    GameObject* canvas = ui::canvas(rt, "Canvas", 3);
    Listener* listener = canvas->addComponent<Listener>();

    // Where a tap lands on the centre of `object`.
    static Vec2 centreOf(GameObject* object) {
        // The point comes from the computed layout, so the object needs a UiRect and the tap
        // follows the piece if its rectangle changes.
        return object->getComponent<UiRect>()->canvasCentre();
    }
};

TEST_F(UiKitTest, PiecesArePlacedByCentreAndSizeUnderTheirParent) {
    GameObject* group = ui::group(rt, canvas, "group", {{100, -50}, {300, 200}});
    Image* image = ui::image(rt, group, "image", {{10, 20}, {40, 30}}, "icon_coin");
    EXPECT_EQ(canvas->getComponent<Canvas>()->sortOrder, 3);
    EXPECT_EQ(group->parent(), canvas);
    EXPECT_EQ(image->gameObject()->parent(), group);
    const UiRect* rect = image->gameObject()->getComponent<UiRect>();
    EXPECT_FLOAT_EQ(rect->position.x, 10);
    EXPECT_FLOAT_EQ(rect->position.y, 20);
    EXPECT_FLOAT_EQ(rect->size.x, 40);
    EXPECT_FLOAT_EQ(rect->size.y, 30);
    // The canvas centre (640, 360), then the group's offset, then the image's.
    EXPECT_FLOAT_EQ(rect->canvasCentre().x, 750);
    // Offsets add up through the parents: 640 + 100 + 10 = 750 across and 360 - 50 + 20 = 330 in
    // height.
    EXPECT_FLOAT_EQ(rect->canvasCentre().y, 330);
    EXPECT_EQ(image->sprite, "icon_coin");
    // No colour was passed, so this is the default.
    EXPECT_EQ(image->color, ui::kWhite);
}

TEST_F(UiKitTest, AButtonSendsItsMessageWithItsNameAndItsLabelNeverTakesTheTap) {
    // The buttons span -300 to -100 and 100 to 300, so a tap on one centre cannot land on the
    // other. The first names no message and gets OnClick; the second asks for upSpeed.
    Button* plain = ui::button(rt, canvas, "btnOK", {{-200, 0}, {200, 60}}, "button", "OK", canvas);
    Button* named = ui::button(rt, canvas, "btnFast", {{200, 0}, {200, 60}}, "button_green", "Fast",
                               canvas, "upSpeed");
    GameObject* label = plain->gameObject()->child("Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<Text>()->text, "OK");
    // The label lies over the button's centre, exactly where the test taps, and would take the tap
    // if it were a raycast target.
    EXPECT_FALSE(label->getComponent<Text>()->raycastTarget);
    EXPECT_EQ(plain->gameObject()->getComponent<Image>()->sprite, "button");
    EXPECT_EQ(plain->message, "OnClick");

    ASSERT_TRUE(UiEvents::tap(centreOf(plain->gameObject())));
    ASSERT_TRUE(UiEvents::tap(centreOf(named->gameObject())));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"click btnOK", "switch btnFast"}));
}

TEST_F(UiKitTest, TextIsALabelThatTapsPassThrough) {
    ui::button(rt, canvas, "btnUnder", {{0, 0}, {200, 60}}, "button", "", canvas);
    // The caption has the same rectangle as the button and is created after it, so it lies on top;
    // the tap must still reach the button.
    Text* text = ui::text(rt, canvas, "caption", {{0, 0}, {200, 60}}, "hello", 30, ui::kWhite,
                          Text::Align::Left);
    EXPECT_EQ(text->text, "hello");
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_EQ(text->color, ui::kWhite);
    EXPECT_EQ(text->alignment, Text::Align::Left);
    ASSERT_TRUE(UiEvents::tap(centreOf(text->gameObject())));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"click btnUnder"}));
}

TEST_F(UiKitTest, ASwitchShowsItsCheckMarkWhileOnAndReportsEachChange) {
    Toggle* toggle =
        ui::toggle(rt, canvas, "ToggleSpeed", {{0, 0}, {64, 52}}, "icon_speed", canvas, "upSpeed");
    GameObject* icon = toggle->gameObject()->child("Background");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getComponent<Image>()->sprite, "icon_speed");
    GameObject* mark = toggle->gameObject()->child("Checkmark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(toggle->graphic.get(), mark);

    // The switch starts off, so the first tap turns it on and the second turns it off again.
    ASSERT_TRUE(UiEvents::tap(centreOf(toggle->gameObject())));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->getComponent<Image>()->enabled());
    ASSERT_TRUE(UiEvents::tap(centreOf(toggle->gameObject())));
    EXPECT_FALSE(toggle->isOn);
    // Only the Image component is switched off; the Checkmark object remains, so the pointer taken
    // earlier can still be used.
    EXPECT_FALSE(mark->getComponent<Image>()->enabled());
    // The message carries the name and not the new state, so switching on and switching off leave
    // the same entry.
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"switch ToggleSpeed", "switch ToggleSpeed"}));
}

TEST_F(UiKitTest, ABarIsATrackTheNamedHorizontalFillAndAFrameOverThem) {
    Image* fill = ui::bar(rt, canvas, "hpbar", {{0, 0}, {240, 24}}, ui::kInk);
    // Later siblings are drawn over earlier ones, so this order puts the fill on the track and the
    // frame on both.
    const std::vector<std::string> order = {"hpbarTrack", "hpbar", "hpbarFrame"};
    // The count is asserted first because the loop below uses each child without a null check.
    ASSERT_EQ(canvas->childCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        GameObject* part = canvas->childAt(i);
        EXPECT_EQ(part->name(), order[i]);
        EXPECT_FALSE(part->getComponent<Image>()->raycastTarget) << order[i];
    }
    // The caller gets the middle piece, the one carrying the plain name, because that is the part
    // whose fill changes.
    EXPECT_EQ(fill->gameObject(), canvas->childAt(1));
    EXPECT_EQ(fill->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(fill->color, ui::kInk);
    EXPECT_EQ(canvas->childAt(2)->getComponent<Image>()->sprite, "hpbar_frame");
    // The fill sits inside the frame's border.
    EXPECT_LT(fill->gameObject()->getComponent<UiRect>()->size.x, 240);
    EXPECT_LT(fill->gameObject()->getComponent<UiRect>()->size.y, 24);
}

}  // namespace
}  // namespace hg
