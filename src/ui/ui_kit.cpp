/*
 * Assembles screen-space UI objects out of a few shared pieces. Apart from the canvas root, each
 * object is created by one helper that gives it its UiRect; images and labels add their own
 * component to that, and buttons, toggles and bars are put together from images and labels. The
 * boxes of inner parts are computed once, from the size passed in, while the object is being
 * built.
 */
#include "ui/ui_kit.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg::ui {
namespace {

const Color kTrack{0.15f, 0.12f, 0.18f, 0.85f};
const Color kMuted{0.85f, 0.15f, 0.15f, 0.85f};
constexpr float kFrameInset = 5.0f / 24.0f;  // the frame sprite's border, as a share of its height
// The button sprites' raised face covers y 2..48 of their 56: the caption sits on the face, clear
// of the rounded ends and of the rim.
constexpr float kFaceCentre = (25.0f - 28.0f) / 56.0f;
constexpr float kCaptionHeight = 0.72f;
constexpr float kCaptionSideInset = 0.28f;  // of the height, on either side
constexpr float kCaptionMinInset = 8.0f;

// Where a button's caption may go: the face inside the rim, a little above the box's centre.
Box captionArea(const Vec2& buttonSize) {
    // The side inset follows the height, with 8 as its floor for buttons lower than about 29. A
    // 200 x 56 button gets an inset of 15.68, so its caption box is 168.64 wide and 40.32 high,
    // centred 3 above the middle. The width is held at 1 or more, since a very narrow button would
    // otherwise get a negative one.
    float inset = std::max(kCaptionMinInset, buttonSize.y * kCaptionSideInset);
    return {{0, buttonSize.y * kFaceCentre},
            {std::max(1.0f, buttonSize.x - 2 * inset), buttonSize.y * kCaptionHeight}};
}

GameObject* placed(Runtime& rt, GameObject* parent, const std::string& name, const Box& box) {
    GameObject* object = rt.createObject(name, parent);
    auto* rect = object->addComponent<UiRect>();
    rect->position = box.position;
    rect->size = box.size;
    return object;
}

}  // namespace

GameObject* group(Runtime& rt, GameObject* parent, const std::string& name, const Box& box) {
    return placed(rt, parent, name, box);
}

GameObject* canvas(Runtime& rt, const std::string& name, int sortOrder) {
    GameObject* object = rt.createObject(name);
    object->addComponent<Canvas>()->sortOrder = sortOrder;
    return object;
}

Image* image(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
             const std::string& sprite, const Color& color) {
    auto* img = placed(rt, parent, name, box)->addComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

Text* text(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
           const std::string& caption, int fontSize, const Color& color, Text::Align align) {
    auto* label = placed(rt, parent, name, box)->addComponent<Text>();
    label->text = caption;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = align;
    // Left on, a caption lying over a button could take the tap meant for the button.
    label->raycastTarget = false;
    return label;
}

Button* button(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
               const std::string& sprite, const std::string& caption, GameObject* target,
               const std::string& message) {
    GameObject* object = image(rt, parent, name, box, sprite)->gameObject();
    // The font size stays 26 whatever the box, so a long caption needs a wider button.
    text(rt, object, "Text", captionArea(box.size), caption, 26);
    auto* btn = object->addComponent<Button>();
    btn->target = target;
    btn->message = message;
    return btn;
}

Toggle* toggle(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
               const std::string& icon, GameObject* target, const std::string& message) {
    GameObject* object = image(rt, parent, name, box, "button")->gameObject();
    // The icon is square and sized by height alone: a toggle 60 high gets a 42 x 42 icon.
    Vec2 iconSize{box.size.y * 0.7f, box.size.y * 0.7f};
    image(rt, object, "Background", {{0, 0}, iconSize}, icon);
    // With no sprite this is a plain red strip, 5 high and 80% of the width, lying across the
    // middle of the icon.
    Image* mark = image(rt, object, "Checkmark", {{0, 0}, {box.size.x * 0.8f, 5}}, "", kMuted);
    mark->raycastTarget = false;
    auto* tgl = object->addComponent<Toggle>();
    tgl->target = target;
    tgl->message = message;
    tgl->graphic = mark->gameObject();
    return tgl;
}

Image* bar(Runtime& rt, GameObject* parent, const std::string& fillName, const Box& box,
           const Color& fillColor) {
    // The border is a share of the height and is taken off both axes alike: a 240 x 24 bar has an
    // inset of 5 and an inner area of 230 x 14.
    float inset = box.size.y * kFrameInset;
    Vec2 inner{box.size.x - 2 * inset, box.size.y - 2 * inset};
    // Track, fill and frame are siblings made from back to front, so this order keeps the frame on
    // top. The caller gets the fill alone; the other two can be found under the parent by their
    // "Track" and "Frame" names.
    image(rt, parent, fillName + "Track", {box.position, inner}, "", kTrack)->raycastTarget = false;
    Image* fill = image(rt, parent, fillName, {box.position, inner}, "", fillColor);
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    image(rt, parent, fillName + "Frame", box, "hpbar_frame")->raycastTarget = false;
    return fill;
}

}  // namespace hg::ui
