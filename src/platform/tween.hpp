#pragma once
#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace hg {

// The in-out quintic ease on [0, 1].
float easeInOutQuint(float t);

// Shakes its object's position about where it stood, fading out with an in-out quintic ease,
// then puts the object back and removes itself from play (disabled).
class ShakePosition : public Cloneable<ShakePosition, Behaviour> {
public:
    Vec3 amount{1, 0, 0};   // largest offset on each axis
    float duration = 1.0f;  // game seconds

    // Starts a shake on the object (replacing one that runs).
    static ShakePosition* shake(GameObject& target, const Vec3& amount, float seconds);
    bool running() const { return running_; }

    void update() override;

private:
    void begin();
    Vec3 origin_;
    float elapsed_ = 0;
    bool running_ = false;
};

}  // namespace hg
