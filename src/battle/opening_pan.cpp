/*
 * Glides the camera from its home position to the enemy base, rests there and glides back, once
 * per battle. start records the home x, and update waits until the level generator on the base is
 * enabled, then feeds unscaled frame time to advance, which steps through Out, Rest and Back to
 * Done. A player action on the way ends the glide through skip.
 */
#include "battle/opening_pan.hpp"

#include <algorithm>

#include "battle/level_generator.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

// Slow at both ends, so the glide starts and stops softly.
float easeInOut(float t) {
    // The clamp stops a long last frame from overshooting the target. A quarter of the time covers
    // about 0.16 of the way, half the time exactly half.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void OpeningPan::start() { homeX_ = transform().position().x; }

bool OpeningPan::battleStarted() const {
    GameObject* base = GameObject::find(objname::enemy);
    LevelGenerator* waves = base ? base->getComponent<LevelGenerator>() : nullptr;
    return waves && waves->enabled();
}

float OpeningPan::baseViewX() const {
    const Camera* camera = gameObject()->getComponent<Camera>();
    if (!camera) return homeX_;
    float lo = 0, hi = 0;
    limits.range(camera->halfWidth(ReferenceCanvas::size()), lo, hi);
    // The far end is never left of home: if the right limit lies below homeX_, both ends coincide
    // and the camera stays put.
    return std::max(homeX_, hi);
}

void OpeningPan::placeCamera(float x) {
    Vec3 p = transform().position();
    transform().setPosition({x, p.y, p.z});
}

void OpeningPan::skip() {
    if (phase_ == Phase::Done) return;
    // While waiting, the glide has not moved the camera yet, so there is nothing to put back.
    if (phase_ != Phase::Waiting) placeCamera(homeX_);
    phase_ = Phase::Done;
}

void OpeningPan::update() {
    if (phase_ == Phase::Done) return;
    const bool paused = Time::timeScale() <= 0;
    if (phase_ == Phase::Waiting || paused) {
        // Taps on a screen that covers the field (the start menu, the tutorial, the pause
        // menu) are not meant to end the glide.
        actionsSeen_ = Input::playerActions();
        if (phase_ == Phase::Waiting && !paused && battleStarted()) {
            phase_ = Phase::Out;
            phaseTime_ = 0;
        }
        // The frame that starts the glide also ends here, so movement begins on the next one.
        return;
    }
    if (Input::playerActions() != actionsSeen_) return skip();  // the player takes over
    advance(Time::unscaledDeltaTime());
}

void OpeningPan::advance(float seconds) {
    phaseTime_ += seconds;
    const float far = baseViewX();
    switch (phase_) {
        case Phase::Out:
            placeCamera(homeX_ + (far - homeX_) * easeInOut(phaseTime_ / outSeconds));
            if (phaseTime_ < outSeconds) return;
            phase_ = Phase::Rest;
            break;
        case Phase::Rest:
            placeCamera(far);
            if (phaseTime_ < restSeconds) return;
            phase_ = Phase::Back;
            break;
        case Phase::Back:
            placeCamera(far + (homeX_ - far) * easeInOut(phaseTime_ / backSeconds));
            if (phaseTime_ < backSeconds) return;
            phase_ = Phase::Done;
            // Sets the exact home value, free of the rounding in the blend above.
            placeCamera(homeX_);
            return;
        default:
            return;
    }
    // Reached only when Out or Rest has just ended; time beyond the phase's length is dropped, not
    // carried over.
    phaseTime_ = 0;
}

}  // namespace hg
