#include "units/drop_track.hpp"

#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "state/scene_names.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr float kArriveDistance = 1.0f;  // the ray must meet the house nearer than this
constexpr float kRayLength = 1000.0f;
const Vec3 kHeroOffset{1, 0, 0};  // free heroes appear one unit right of the house

}  // namespace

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
    speed = transform().rotation().rotate(speed);
    target = Runtime::current().find(objname::basement);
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
    if (!house || hit.object != house || hit.distance >= kArriveDistance) return false;
    startSFX = "coin_15";
    DropHero(gameObject()->tag());
    playUnitSfx(startSFX);
    Runtime::current().destroy(gameObject());
    return true;
}

// The velocity turns with the item: kept in own axes across the turn.
void Droptrack::UpdateRotation(float dt) {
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
    float cosine = std::clamp(ahead.dot(finalForward), -1.0f, 1.0f);
    float angle = std::acos(cosine) * kRadToDeg;
    angleOffset = std::min(angle, static_cast<float>(rotateSpeed));
    float weight = angleOffset > 0 ? std::clamp(turnStep / angleOffset, 0.0f, 1.0f) : 1.0f;
    transform().setRotation(Quat::lookRotation(ahead + (finalForward - ahead) * weight));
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
    Vec3 at = house->transform.position() + kHeroOffset + Vec3{0, Random::range(-0.05f, 0.05f), 0};
    GameObject* clone = rt.instantiate(*hero, at, Quat::identity());
    clone->sendMessage(msgname::startMove, {}, Receiver::Optional);
    clone->setName(heroName);
    return clone;
}

}  // namespace hg
