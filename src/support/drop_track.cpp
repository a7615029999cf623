/*
 * Steers a dropped item to the house and there trades it for a free hero chosen by the item's tag.
 * Each update tests for arrival first, then turns, then moves, so a step follows the new heading.
 * The velocity is kept in world axes between updates and passes through the item's own axes around
 * each turn.
 */
#include "support/drop_track.hpp"

#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr float kArriveDistance = 1.0f;  // the ray must meet the house nearer than this
constexpr float kRayLength = 1.0f;  // only hits nearer than kArriveDistance count
const Vec3 kHeroOffset{1, 0, 0};  // free heroes appear one unit right of the house

// Quaternion of the rotation whose columns are the axes x, y, z.
Quat fromAxes(const Vec3& x, const Vec3& y, const Vec3& z) {
    // The axes must be perpendicular unit vectors. The branches choose the component to take the
    // root of so that the divisor s stays well away from zero. Unturned axes give trace 3, s = 4
    // and the quaternion {0, 0, 0, 1}.
    float trace = x.x + y.y + z.z;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        // A half turn about y lands here: trace is -1, s is 4 and the result is {0, 1, 0, 0}.
        float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return q;
}
}  // namespace

Quat lookRotation(const Vec3& forward) {
    Vec3 z = forward.normalized();
    if (z.sqrLength() == 0) return Quat::identity();
    Vec3 x = Vec3{0, 1, 0}.cross(z);
    // Looking straight up or down: any sideways axis will do; keep x to the right.
    if (x.sqrLength() < 1e-12f) x = Vec3{1, 0, 0};
    x = x.normalized();
    // Recomputed from z and x, since world up is not perpendicular to a tilted forward direction.
    Vec3 y = z.cross(x);
    return fromAxes(x, y, z);
}

// Both outputs are written only on a match; an unknown tag leaves them as they were.
bool Droptrack::heroForTag(const std::string& tag, std::string& templateName,
                           std::string& heroName) {
    static const char* const table[][3] = {
        {"Cube1", "sawman", "new_sawman"},     {"Cube2", "gunman", "new_gunman"},
        {"Cube3", "bombman", "new_bombman"},   {"Cube4", "pistolman", "new_pistolman"},
        {"Cube5", "blademan", "new_blademan"},
    };
    for (const auto& row : table) {
        if (tag != row[0]) continue;
        templateName = row[1];
        heroName = row[2];
        return true;
    }
    return false;
}

void Droptrack::start() {
    // Turns the starting velocity from the item's own axes into world axes, which UpdatePosition()
    // needs. This must happen just once, or the velocity would be rotated again.
    speed = transform().rotation().rotate(speed);
    target = Runtime::current().find("basement");
}

void Droptrack::update() {
    float dt = Time::deltaTime();
    if (CheckHint()) return;
    UpdateRotation(dt);
    UpdatePosition(dt);
}

Vec3 Droptrack::forward() const { return transform().rotation().rotate(Vec3{0, 0, 1}); }

// Arrival: the forward ray meets the house itself within one unit.
bool Droptrack::CheckHint() {
    GameObject* house = target.get();
    if (!raycastObject(transform().position(), forward(), kRayLength, hit)) return false;
    // A hit on another object is no arrival, and neither is any hit once the house is gone.
    if (!house || hit.object != house || hit.distance >= kArriveDistance) return false;
    startSFX = "coin_15";
    // The item is used up and the sound plays even when no hero comes of it.
    DropHero(gameObject()->tag());
    playUnitSfx(startSFX);
    Runtime::current().destroy(gameObject());
    return true;
}

// The velocity turns with the item: kept in own axes across the turn.
void Droptrack::UpdateRotation(float dt) {
    // Must be read before the turn: the old rotation takes the velocity into own axes, the new one
    // brings it back. An item flying at (0, 0, 2) that turned from facing +z to facing +x would
    // then fly at (2, 0, 0).
    lastSpeed = transform().rotation().inverse().rotate(speed);
    ChangeForward(dt * static_cast<float>(rotateSpeed));
    speed = transform().rotation().rotate(lastSpeed);
}

void Droptrack::ChangeForward(float turnStep) {
    GameObject* house = target.get();
    if (!house) return;  // the house has fallen: fly straight on
    finalForward = (house->transform.position() - transform().position()).normalized();
    Vec3 ahead = forward();
    if (finalForward == ahead) return;
    // Rounding can push the product of two unit vectors slightly past 1, where acos gives NaN.
    float cosine = std::clamp(ahead.dot(finalForward), -1.0f, 1.0f);
    float angle = std::acos(cosine) * 57.2957795f;
    angleOffset = std::min(angle, static_cast<float>(rotateSpeed));
    // The weight is the share of the remaining angle to cover in this step. With rotateSpeed 90
    // and dt 0.02 the step is 1.8 degrees: 45 degrees off gives 0.04, while 120 degrees off is
    // capped to 90 and gives 0.02.
    float weight = angleOffset > 0 ? std::clamp(turnStep / angleOffset, 0.0f, 1.0f) : 1.0f;
    transform().setRotation(lookRotation(ahead + (finalForward - ahead) * weight));
}

void Droptrack::UpdatePosition(float dt) {
    transform().setPosition(transform().position() + speed * dt);
}

GameObject* Droptrack::DropHero(const std::string& tag) {
    std::string templateName, heroName;
    if (!heroForTag(tag, templateName, heroName)) return nullptr;
    Runtime& rt = Runtime::current();
    GameObject* hero = rt.find(templateName);
    GameObject* house = target.get();
    if (!hero || !house) return nullptr;
    // The height varies by up to 0.05 either way, so heroes from several items seldom stand on
    // exactly the same spot.
    Vec3 at = house->transform.position() + kHeroOffset + Vec3{0, Random::range(-0.05f, 0.05f), 0};
    GameObject* clone = rt.instantiate(*hero, at, Quat::identity());
    clone->sendMessage("startMove", {}, Receiver::Optional);
    clone->setName(heroName);
    return clone;
}

}  // namespace hg
