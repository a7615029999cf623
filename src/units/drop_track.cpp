#include "units/drop_track.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "state/scene_names.hpp"
#include "units/sphere_query.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr float kArriveDistance = 1.0f;  // the ray must meet the house nearer than this
constexpr float kRayLength = 1.0f;       // only hits nearer than kArriveDistance count
constexpr float kTouchRadius = 0.25f;    // half the item's size: touching the house is arriving
// Below the pace at which the item's turn could just reach the house: the discrete turn of a
// frame lags the ideal circle a little.
constexpr float kTurnMargin = 0.8f;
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

void Droptrack::fixedUpdate() {
    float dt = Time::deltaTime();
    if (CheckHint()) return;
    UpdateRotation(dt);
    UpdatePosition(dt);
}

Vec3 Droptrack::forward() const { return transform().rotation().rotate(Vec3{0, 0, 1}); }

// Arrival: the forward ray meets the house itself within one unit, or the item touches the
// house (an item dropped against the wall starts inside it, where the ray cannot see it).
bool Droptrack::CheckHint() {
    GameObject* house = target.get();
    if (!house) return false;
    bool rayArrives = raycastObject(transform().position(), forward(), kRayLength, hit) &&
                      hit.object == house && hit.distance < kArriveDistance;
    if (!rayArrives && !touchesHouse(*house)) return false;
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

bool Droptrack::touchesHouse(const GameObject& house) const {
    static std::vector<GameObject*> found;  // reused: nothing below runs another query
    objectsInSphere(transform().position(), kTouchRadius, found);
    return std::find(found.begin(), found.end(), &house) != found.end();
}

// The middle of the house's collider, the part its ray must meet; the house's own position
// is its foot, beside and below that collider.
Vec3 Droptrack::aimPoint(const GameObject& house) {
    const Collider* body = house.getComponent<Collider>();
    return body ? house.transform.transformPoint(body->center) : house.transform.position();
}

// Turns by the turn step about the axis between the heading and the house, or onto the house
// once the remaining angle is smaller. A true turn: a blend of the two directions hardly turns
// an item that faces away from the house, and not at all one that faces straight away.
void Droptrack::ChangeForward(float turnStep) {
    GameObject* house = target.get();
    if (!house) return;  // the house has fallen: fly straight on
    finalForward = (aimPoint(*house) - transform().position()).normalized();
    Vec3 ahead = forward();
    if (finalForward == ahead || finalForward.sqrLength() == 0) return;
    float cosine = std::clamp(ahead.dot(finalForward), -1.0f, 1.0f);
    float angle = std::acos(cosine) * kRadToDeg;
    angleOffset = std::min(angle, static_cast<float>(rotateSpeed));
    if (turnStep >= angle) {
        transform().setRotation(Quat::lookRotation(finalForward));
        return;
    }
    Vec3 axis = ahead.cross(finalForward);
    if (axis.sqrLength() < 1e-10f) axis = ahead.cross(Vec3{0, 0, 1});  // straight away: any side
    if (axis.sqrLength() < 1e-10f) axis = Vec3{0, 1, 0};
    transform().setRotation(Quat::lookRotation(Quat::fromAxisAngle(axis, turnStep).rotate(ahead)));
}

// How much of its speed the item may use: all of it, unless the house lies inside the circle
// of its tightest turn, where it would circle the house for ever; then as much as lets that
// circle pass through the house.
float Droptrack::pace() const {
    GameObject* house = target.get();
    float full = speed.length();
    if (!house || full == 0) return 1;
    Vec3 toHouse = aimPoint(*house) - transform().position();
    float distance = toHouse.length();
    if (distance == 0) return 1;
    float cosine = std::clamp(forward().dot(toHouse * (1 / distance)), -1.0f, 1.0f);
    float sine = std::sqrt(1 - cosine * cosine);
    float turnRate = static_cast<float>(rotateSpeed) / kRadToDeg;  // radians per second
    // A turn of radius r reaches a point at this distance and angle when r <= distance / 2 sine.
    float reachable = kTurnMargin * turnRate * distance / (2 * std::max(sine, 1e-6f));
    return std::min(1.0f, reachable / full);
}

void Droptrack::UpdatePosition(float dt) {
    transform().setPosition(transform().position() + speed * (dt * pace()));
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
