/*
 * Turns a target distance into an upward push and launches a short-lived clone of a missile
 * template with it.
 */
#include "units/missile_throw.hpp"

#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "units/unit_physics.hpp"

namespace hg {
namespace {
constexpr float kMissileLifetime = 2.0f;
const Vec3 kForcePoint{-0.1f, 0, 0};  // a world point, not one on the missile: it spins as it flies
}  // namespace

float throwForce(float enemyDis) {
    // The sign is dropped, so targets 1.5 to the left and 1.5 to the right both get 150.
    return std::clamp(std::fabs(enemyDis * 100.0f), 100.0f, 300.0f);
}

GameObject* throwMissile(const GameObject& missile, const Vec3& from, float lift, float forceX,
                         float enemyDis) {
    Runtime& rt = Runtime::current();
    GameObject* thrown = rt.instantiate(missile, from, Quat::identity());
    thrown->transform.translate(thrown->transform.rotation().rotate(Vec3{0, lift, 0}));
    // The body must be dynamic before the push, since forces do not move a kinematic one.
    setKinematic(thrown, false);
    addForceAtPosition(thrown, Vec3{forceX, throwForce(enemyDis), 0}, kForcePoint);
    rt.destroy(thrown, kMissileLifetime);
    return thrown;
}

}  // namespace hg
