/*
 * Shakes an object by adding a fading sine offset to its local position. shake() reuses or adds
 * the component and has begin() record the resting position; update() then offsets from that
 * origin until the duration is over, puts it back and disables the component.
 */
#include "platform/tween.hpp"

#include <cmath>

#include "platform/game_object.hpp"
#include "platform/time.hpp"

namespace hg {

float easeInOutQuint(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5f) return 16 * t * t * t * t * t;
    float u = -2 * t + 2;
    return 1 - u * u * u * u * u / 2;
}

ShakePosition* ShakePosition::shake(GameObject& target, const Vec3& amount, float seconds) {
    auto* s = target.getComponent<ShakePosition>();
    // Put back first, since begin() takes the current position as the origin and would otherwise
    // keep a mid-shake offset.
    if (s && s->running_) target.transform.setLocalPosition(s->origin_);
    if (!s) s = target.addComponent<ShakePosition>();
    s->amount = amount;
    s->duration = seconds;
    s->setEnabled(true);
    s->begin();
    return s;
}

void ShakePosition::begin() {
    origin_ = transform().localPosition();
    elapsed_ = 0;
    running_ = true;
}

void ShakePosition::update() {
    if (!running_) return;
    elapsed_ += Time::deltaTime();
    float t = duration > 0 ? elapsed_ / duration : 1.0f;
    if (t >= 1) {
        transform().setLocalPosition(origin_);
        running_ = false;
        setEnabled(false);
        return;
    }
    // A fast oscillation whose reach shrinks along the ease: strong at first, calm at the end.
    float reach = 1.0f - easeInOutQuint(t);
    // Twelve full swings per game second: the first peak comes at 1/48 s.
    float wave = std::sin(elapsed_ * 2.0f * kPi * 12.0f);
    transform().setLocalPosition(origin_ + amount * (reach * wave));
}

}  // namespace hg
