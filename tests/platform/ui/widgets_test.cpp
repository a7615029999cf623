#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/ui_order.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

// A panel behaviour: notes each click or switch with the object UiEvents reports.
class Panel : public Cloneable<Panel, Behaviour> {
public:
    std::vector<std::string> clicks;
    void OnClick(const std::string& name) {
        GameObject* o = UiEvents::clickedObject();
        clicks.push_back(name + (o && o->name() == name ? "" : " (wrong object)"));
    }
    void OnToggle(const std::string& name) {
        Toggle* t =
            UiEvents::clickedObject() ? UiEvents::clickedObject()->getComponent<Toggle>() : nullptr;
        clicks.push_back(name + (t && t->isOn ? " on" : " off"));
    }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"OnClick", &Panel::OnClick},
                                           {"OnToggle", &Panel::OnToggle}};
        return table;
    }
};

GameObject* addRect(Runtime& rt, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = rt.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->position = pos;
    r->size = size;
    return o;
}

GameObject* addButton(Runtime& rt, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                      GameObject* target) {
    GameObject* o = addRect(rt, parent, name, pos, size);
    o->addComponent<Image>();
    o->addComponent<Button>()->target = target;
    return o;
}

struct Scene {
    GameObject* canvas;
    GameObject* panel;
    Panel* handler;
};

Scene makeScene(Runtime& rt) {
    Scene s;
    s.canvas = rt.createObject("Canvas");
    s.canvas->addComponent<Canvas>();
    s.panel = addRect(rt, s.canvas, "Panel", {0, 0}, {1280, 720});
    s.handler = s.panel->addComponent<Panel>();
    return s;
}

TEST(UiHitTest, TopMostClickableControlWins) {
    Runtime rt;
    Scene s = makeScene(rt);
    // Canvas centre is (640, 360). "low" spans x 440..640, "high" (later, on top) 540..740.
    GameObject* low = addButton(rt, s.panel, "low", {-100, 0}, {200, 100}, s.panel);
    GameObject* high = addButton(rt, s.panel, "high", {0, 0}, {200, 100}, s.panel);
    GameObject* label = rt.createObject("Label", high);
    label->addComponent<Text>()->text = "go";  // a label inside a button passes the tap to it
    struct Probe {
        Vec2 at;
        GameObject* expected;
    };
    const Probe probes[] = {{{500, 360}, low},     {{600, 360}, high}, {{700, 360}, high},
                            {{800, 360}, nullptr}, {{600, 409}, high}, {{600, 410}, nullptr}};
    for (const Probe& p : probes)
        EXPECT_EQ(UiEvents::hitTest(p.at), p.expected) << p.at.x << "," << p.at.y;

    // Non-interactable, disabled or inactive controls on top let the tap through to "low".
    high->getComponent<Button>()->interactable = false;
    EXPECT_EQ(UiEvents::hitTest({600, 360}), low);
    high->getComponent<Button>()->interactable = true;
    high->getComponent<Button>()->setEnabled(false);
    EXPECT_EQ(UiEvents::hitTest({600, 360}), low);
    high->getComponent<Button>()->setEnabled(true);
    high->setActive(false);
    EXPECT_EQ(UiEvents::hitTest({600, 360}), low);
    low->setActive(false);
    EXPECT_EQ(UiEvents::hitTest({600, 360}), nullptr);
}

// A button whose own pictures are all switched off cannot be seen, so the tap goes to what lies
// under it; one drawn by nothing of its own (a group) still takes taps.
TEST(UiHitTest, AControlWhosePicturesAreOffTakesNoTap) {
    Runtime rt;
    Scene s = makeScene(rt);
    GameObject* low = addButton(rt, s.panel, "low", {0, 0}, {200, 100}, s.panel);
    GameObject* high = addButton(rt, s.panel, "high", {0, 0}, {200, 100}, s.panel);
    Text* caption = rt.createObject("Text", high)->addComponent<Text>();
    caption->text = "go";
    caption->raycastTarget = false;  // as the UI kit makes captions
    high->getComponent<Image>()->setEnabled(false);
    caption->setEnabled(false);
    EXPECT_EQ(UiEvents::hitTest({640, 360}), low);
    high->getComponent<Image>()->setEnabled(true);
    EXPECT_EQ(UiEvents::hitTest({640, 360}), high);
    GameObject* group = addRect(rt, s.panel, "group", {0, 0}, {200, 100});
    group->addComponent<Button>()->target = s.panel;
    EXPECT_EQ(UiEvents::hitTest({640, 360}), group);
}

TEST(UiHitTest, CanvasOrderAndBlockingPanels) {
    Runtime rt;
    Scene s = makeScene(rt);
    GameObject* button = addButton(rt, s.panel, "btn", {0, 0}, {200, 100}, s.panel);
    // A modal panel on a canvas with a higher sort order covers the button...
    GameObject* overlay = rt.createObject("Overlay");
    overlay->addComponent<Canvas>()->sortOrder = 5;
    GameObject* shade = addRect(rt, overlay, "Shade", {0, 0}, {1280, 720});
    Image* shadeImage = shade->addComponent<Image>();
    EXPECT_EQ(UiEvents::hitTest({640, 360}), nullptr);
    EXPECT_FALSE(UiEvents::tap({640, 360}));
    // ...until its image is switched off or does not catch taps.
    shadeImage->setEnabled(false);
    EXPECT_EQ(UiEvents::hitTest({640, 360}), button);
    shadeImage->setEnabled(true);
    shadeImage->raycastTarget = false;
    EXPECT_EQ(UiEvents::hitTest({640, 360}), button);
    // A lower sort order puts the overlay's controls below the panel's.
    shadeImage->raycastTarget = true;
    overlay->getComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(UiEvents::hitTest({640, 360}), button);
    std::vector<GameObject*> roots = uiCanvasRoots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], overlay);
}

TEST(UiClick, GoesToTheHandlerAndRefusesWhatCannotBeTapped) {
    log::resetCounts();
    Runtime rt;
    Scene s = makeScene(rt);
    GameObject* ok = addButton(rt, s.panel, "btnYes", {0, 0}, {200, 100}, s.panel);
    GameObject* off = addButton(rt, s.panel, "btnNo", {0, 200}, {200, 100}, s.panel);
    off->getComponent<Button>()->interactable = false;
    GameObject* hidden = addButton(rt, s.panel, "btnHidden", {0, -200}, {200, 100}, s.panel);
    hidden->setActive(false);
    GameObject* plain = addRect(rt, s.panel, "plain", {300, 0}, {50, 50});

    EXPECT_TRUE(UiEvents::click(*ok));
    EXPECT_FALSE(UiEvents::click(*off));
    EXPECT_FALSE(UiEvents::tap({640, 560}));  // a real tap on the non-interactable button
    EXPECT_FALSE(UiEvents::click(*hidden));
    EXPECT_FALSE(UiEvents::click(*plain));
    EXPECT_TRUE(UiEvents::tap({640, 360}));
    EXPECT_EQ(s.handler->clicks, (std::vector<std::string>{"btnYes", "btnYes"}));
    EXPECT_EQ(UiEvents::clickedObject(), nullptr);  // only set while the handler runs
    EXPECT_EQ(log::errorCount(), 0);
}

TEST(UiClick, ButtonWithoutTargetSendsToItsOwnObject) {
    Runtime rt;
    Scene s = makeScene(rt);
    GameObject* b = addButton(rt, s.panel, "h1", {0, 0}, {100, 100}, nullptr);
    Panel* own = b->addComponent<Panel>();
    EXPECT_TRUE(UiEvents::click(*b));
    EXPECT_EQ(own->clicks, std::vector<std::string>{"h1"});
    EXPECT_TRUE(s.handler->clicks.empty());
}

TEST(UiToggle, TapFlipsAndReportsTheToggle) {
    Runtime rt;
    Scene s = makeScene(rt);
    GameObject* t = addRect(rt, s.panel, "ToggleMusic", {0, 0}, {80, 80});
    auto* toggle = t->addComponent<Toggle>();
    toggle->target = s.panel;
    GameObject* mark = rt.createObject("Checkmark", t);
    Image* markImage = mark->addComponent<Image>();
    toggle->graphic = mark;
    toggle->setIsOn(false, false);
    EXPECT_TRUE(UiEvents::tap({640, 360}));  // the tap lands on the check mark, inside the toggle
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(markImage->enabled());
    EXPECT_TRUE(UiEvents::click(*t));
    EXPECT_FALSE(markImage->enabled());
    toggle->setIsOn(true, false);  // silent
    toggle->setIsOn(true, true);   // no change: silent
    toggle->setIsOn(false, true);
    EXPECT_EQ(s.handler->clicks,
              (std::vector<std::string>{"ToggleMusic on", "ToggleMusic off", "ToggleMusic off"}));
    toggle->interactable = false;
    EXPECT_FALSE(UiEvents::click(*t));
    EXPECT_FALSE(toggle->isOn);
}

TEST(UiRect, NestedRectsAddTheirOffsets) {
    Runtime rt;
    Scene s = makeScene(rt);
    GameObject* bar = addRect(rt, s.panel, "bar", {100, -300}, {400, 60});
    GameObject* icon = addRect(rt, bar, "icon", {-150, 0}, {40, 40});
    GameObject* bare = rt.createObject("bare", icon);  // no rect: covers its parent's
    EXPECT_FLOAT_EQ(icon->getComponent<UiRect>()->canvasCentre().x, 590);
    EXPECT_FLOAT_EQ(icon->getComponent<UiRect>()->canvasCentre().y, 60);
    UiBox box = uiBoxOf(*bare);
    EXPECT_FLOAT_EQ(box.centreX, 590);
    EXPECT_FLOAT_EQ(box.width, 40);
    EXPECT_TRUE(s.canvas->addComponent<UiRect>()->contains({1279, 719}));  // a canvas covers it all
}

struct FillCase {
    Image::FillMethod method;
    float amount;
    bool clockwise;
    Vec2 uv;
    bool filled;
};

using FM = Image::FillMethod;
const FillCase fillCases[] = {
    {FM::Horizontal, 0.5f, true, {0.25f, 0.5f}, true},
    {FM::Horizontal, 0.5f, true, {0.75f, 0.5f}, false},
    {FM::Horizontal, 0.0f, true, {0.0f, 0.5f}, false},
    {FM::Horizontal, 1.0f, true, {0.99f, 0.5f}, true},
    {FM::Radial360, 0.25f, true, {0.9f, 0.2f}, true},   // upper right: first quarter clockwise
    {FM::Radial360, 0.25f, true, {0.1f, 0.2f}, false},  // upper left
    {FM::Radial360, 0.25f, false, {0.1f, 0.2f}, true},  // counter-clockwise takes the upper left
    {FM::Radial360, 0.25f, false, {0.9f, 0.2f}, false},
    {FM::Radial360, 0.5f, true, {0.9f, 0.9f}, true},   // lower right
    {FM::Radial360, 0.5f, true, {0.1f, 0.9f}, false},  // lower left
    {FM::Radial360, 0.75f, true, {0.1f, 0.9f}, true},
    {FM::Radial360, 0.75f, true, {0.1f, 0.1f}, false},  // the last quarter stays empty
    {FM::Radial360, 0.0f, true, {0.5f, 0.1f}, false},
    {FM::Radial360, 1.0f, true, {0.45f, 0.1f}, true},
    {FM::None, 0.0f, true, {0.5f, 0.5f}, true},  // no fill method draws it all
};

TEST(UiFill, RadialAndHorizontalCoverTheRightPart) {
    for (const FillCase& c : fillCases) {
        EXPECT_EQ(Image::fillCoversUnit(c.method, c.amount, c.clockwise, c.uv), c.filled)
            << static_cast<int>(c.method) << " " << c.amount << " at " << c.uv.x << "," << c.uv.y;
    }
}

TEST(UiFill, ImageMapsCanvasPointsIntoItsRect) {
    Runtime rt;
    Scene s = makeScene(rt);
    GameObject* mask = addRect(rt, s.panel, "mask", {0, 0}, {100, 100});  // x 590..690, y 310..410
    Image* image = mask->addComponent<Image>();
    image->fillMethod = FM::Radial360;
    image->fillAmount = 0.25f;
    EXPECT_TRUE(image->fillCovers({680, 320}));
    EXPECT_FALSE(image->fillCovers({600, 320}));
    EXPECT_FALSE(image->fillCovers({700, 320}));  // outside the rect
    image->fillMethod = FM::Horizontal;
    EXPECT_TRUE(image->fillCovers({600, 400}));
    EXPECT_FALSE(image->fillCovers({640, 400}));
}

// Layout classes are found by their kind number; the answer is what a cast would give.
TEST(UiLayout, ComponentsFoundByKindAreTheOnesACastFinds) {
    Runtime rt;
    GameObject* o = rt.createObject("panel");
    Image* image = o->addComponent<Image>();
    UiRect* rect = o->addComponent<UiRect>();
    Canvas* first = o->addComponent<Canvas>();
    o->addComponent<Canvas>();
    EXPECT_EQ(o->getComponent<UiRect>(), rect);
    EXPECT_EQ(o->getComponent<Canvas>(), first);
    EXPECT_EQ(o->getComponent<const Canvas>(), first);
    EXPECT_EQ(o->getComponent<Graphic>(), image);
    EXPECT_EQ(rt.createObject("bare")->getComponent<Canvas>(), nullptr);
}

}  // namespace
}  // namespace hg
