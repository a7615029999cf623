/*
 * Alters a UI item that is already filled in, once the control it belongs to is found by walking
 * up from its object. A control that cannot act greys the item and ends there, so the held look is
 * left to those that can.
 */
#include "platform/render/control_look.hpp"

#include "platform/game_object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/ui_order.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

const GameObject* owningControl(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Tested before the widgets, so a Button or Toggle on the canvas object itself owns
        // nothing.
        if (o->getComponent<Canvas>()) return nullptr;
        if (o->getComponent<Button>() || o->getComponent<Toggle>()) return o;
    }
    return nullptr;
}

bool canAct(const GameObject& control) {
    if (const Button* b = control.getComponent<Button>()) return b->interactable;
    if (const Toggle* t = control.getComponent<Toggle>()) return t->interactable;
    return true;
}

void shade(Color& c, float keep) {
    c.r *= keep;
    c.g *= keep;
    c.b *= keep;
}

void grey(Color& c) {
    const float luminance = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto toward = [&](float v) {
        // Pure red has luminance 0.3: its red becomes (0.3 + 0.7 * 0.3) * 0.85 = 0.43, its green
        // and blue 0.18.
        return (luminance + (v - luminance) * ControlLook::kGreyedColour) *
               ControlLook::kGreyedShade;
    };
    c = Color{toward(c.r), toward(c.g), toward(c.b), c.a * ControlLook::kGreyedAlpha};
}

// Pulls the item towards the control's centre and shrinks it, on the canvas and in the window.
void shrinkAbout(UiDraw& d, const GameObject& control, const Viewport& view) {
    const UiBox box = uiBoxOf(control);
    const Vec2 centre{box.centreX, box.centreY};
    const float k = ControlLook::kPressedScale;
    // With the control's centre at 100, an item at 150 moves to 147.
    d.canvasCentre = {centre.x + (d.canvasCentre.x - centre.x) * k,
                      centre.y + (d.canvasCentre.y - centre.y) * k};
    d.canvasSize = {d.canvasSize.x * k, d.canvasSize.y * k};
    // Follows the canvas centre, so it must come after the pull above.
    d.centre = view.canvasToWindow(d.canvasCentre);
    d.size = {d.size.x * k, d.size.y * k};
    d.fontSize *= k;
}

}  // namespace

void ControlLook::apply(UiDraw& d, const GameObject& object, const Viewport& view) {
    const GameObject* control = owningControl(object);
    if (!control) return;
    if (!canAct(*control)) {
        grey(d.color);
        return;
    }
    if (UiEvents::heldObject() != control) return;
    shade(d.color, kPressedShade);
    shrinkAbout(d, *control, view);
}

}  // namespace hg
