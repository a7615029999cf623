#include "support/wind.hpp"

#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "state/scene_names.hpp"
#include "support/support_lookup.hpp"

namespace hg {
namespace {
const Vec3 kWindStart{10.0f, 2.5f, 0};
const Vec3 kParked{40.0f, 2.5f, 0};  // out of view beyond the enemy base until the first flight
constexpr float kEndX = -15.0f;      // the flight ends past this x
constexpr float kRestartAllowedX = -5.0f;  // from here on a restart is accepted again
constexpr int kGustDamage = 120;
}  // namespace

const MessageTable& Wind::messages() const {
    static const MessageTable table = {
        {msgname::startMove, &Wind::startMove},
    };
    return table;
}

// Every flight starts at startPos; before the first one the gust waits out of view, where
// it would otherwise hang in the sky next to the enemy base. After a flight it rests past
// x = -15, out of view as well.
void Wind::start() {
    startPos = kWindStart;
    transform().setPosition(kParked);
}

bool Wind::inFlight() const {
    float x = transform().position().x;
    return x < startPos.x - 1.0f && x > kRestartAllowedX;
}

void Wind::startMove() {
    if (inFlight()) return;
    transform().setPosition(startPos);
    canMove = true;
    playStrikeSfx("wind");
}

void Wind::fixedUpdate() {
    if (!canMove) return;
    moveAlongOwnAxes(transform(), tagertPos * kTravelPerStep);
    if (transform().position().x >= kEndX) return;
    canMove = false;
    stopStrikeSound("wind");
}

void Wind::onTriggerEnter(Collider& other) {
    if (GameObject* o = other.gameObject()) hitPlayer(*o);
}

void Wind::hitPlayer(GameObject& other) {
    if (other.compareTag(tagname::Player))
        other.sendMessage(msgname::hurt, kGustDamage, Receiver::Optional);
}

}  // namespace hg
