#include "platform/sdl/input_router.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/ui_order.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {

InputRouter::InputRouter(Config config) : config_(std::move(config)) {}

float InputRouter::windowPixelsPerUnit() const {
    const Camera* camera = Camera::main();
    if (!camera) return 0;
    Viewport view = Viewport::fit(window_.x, window_.y);
    return camera->pixelsPerUnit(ReferenceCanvas::size()) * view.scale;
}

bool InputRouter::pan(float dx) {
    if (!Runtime::exists() || config_.panScenes.count(Runtime::current().activeSceneName()) == 0)
        return false;
    Camera* camera = Camera::main();
    if (!camera || !camera->gameObject()) return false;
    float lo = 0, hi = 0;
    config_.limits.range(camera->halfWidth(ReferenceCanvas::size()), lo, hi);
    if (lo > hi) return false;
    Transform& t = camera->gameObject()->transform;
    Vec3 p = t.position();
    float x = std::clamp(p.x + dx, lo, hi);
    if (x == p.x) return false;
    t.setPosition({x, p.y, p.z});
    return true;
}

void InputRouter::pointerDown(const Vec2& p) {
    Input::notePlayerAction();
    pressed_ = true;
    dragging_ = false;
    pressAt_ = lastAt_ = p;
    UiEvents::holdWindow(p, window_);
}

void InputRouter::pointerMove(const Vec2& p) {
    if (!pressed_) return;
    Viewport view = Viewport::fit(window_.x, window_.y);
    float moved = std::hypot(p.x - pressAt_.x, p.y - pressAt_.y) / std::max(view.scale, 1e-6f);
    if (!dragging_ && moved > config_.dragThreshold) dragging_ = true;
    // The pressed look follows the finger while it stays a tap, and leaves once it is a drag.
    if (!dragging_) {
        UiEvents::holdWindow(p, window_);
    } else {
        UiEvents::release();
        float ppu = windowPixelsPerUnit();
        // The world follows the finger: dragging right brings the left of the field into view.
        if (ppu > 0) pan(-(p.x - lastAt_.x) / ppu);
    }
    lastAt_ = p;
}

void InputRouter::pointerUp(const Vec2& p) {
    if (!pressed_) return;
    pointerMove(p);
    bool tap = !dragging_;
    pressed_ = dragging_ = false;
    UiEvents::release();
    if (tap) UiEvents::tapWindow(p, window_);
}

void InputRouter::wheel(float notches) {
    Input::notePlayerAction();
    pan(notches * config_.wheelStep);
}

void InputRouter::keyDown(WindowKey key, bool repeat) {
    if (key == WindowKey::Left) leftHeld_ = true;
    if (key == WindowKey::Right) rightHeld_ = true;
    if (repeat) return;
    // The back key and the speed key count as actions where they are pressed.
    if (key != WindowKey::Escape && key != WindowKey::F) Input::notePlayerAction();
    if (key == WindowKey::Escape || key == WindowKey::F) {
        Input::pressKey(key == WindowKey::F ? Key::F : Key::Escape);
        return;
    }
    pressDigit(key);
    auto it = config_.shortcuts.find(key);
    if (it == config_.shortcuts.end()) return;
    GameObject* button = GameObject::find(it->second);
    if (!button) return;
    // The key presses the button only where a tap on its centre would reach it, so a button
    // under an open panel stays untouched, while a locked or cooling one answers as to a tap.
    UiBox box = uiBoxOf(*button);
    if (UiEvents::hitTest({box.centreX, box.centreY}) == button) UiEvents::press(*button);
}

void InputRouter::pressDigit(WindowKey key) {
    static const WindowKey digits[] = {WindowKey::Digit1, WindowKey::Digit2, WindowKey::Digit3,
                                       WindowKey::Digit4, WindowKey::Digit5, WindowKey::Digit6};
    for (int i = 0; i < 6; ++i) {
        if (key == digits[i]) Input::pressKey(digitKey(i + 1));
    }
}

void InputRouter::keyUp(WindowKey key) {
    if (key == WindowKey::Left) leftHeld_ = false;
    if (key == WindowKey::Right) rightHeld_ = false;
}

void InputRouter::update(float seconds) {
    int direction = (rightHeld_ ? 1 : 0) - (leftHeld_ ? 1 : 0);
    if (direction != 0 && seconds > 0)
        pan(static_cast<float>(direction) * config_.keySpeed * seconds);
}

void InputRouter::releaseAll() {
    leftHeld_ = rightHeld_ = false;
    pressed_ = dragging_ = false;
    UiEvents::release();
}

}  // namespace hg
