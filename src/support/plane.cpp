#include "support/plane.hpp"

#include "platform/game_object.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"
#include "support/support_lookup.hpp"

namespace hg {
namespace {
constexpr int kDropGap = 25;  // physics steps between two drop moments
constexpr int kTurnsPerStrike = 3;
constexpr float kFarTurnX = -7.0f;  // the bomber turns back past this x
const Vec3 kBombPush{0, -1.0f, 0};
constexpr float kParkedX = -40.0f;  // out of view, wherever the camera looks
}  // namespace

const MessageTable& Plane::messages() const {
    static const MessageTable table = {
        {msgname::startMove, &Plane::startMove},
    };
    return table;
}

void Plane::start() {
    startPos = transform().position();
    restPos_ = startPos;
    park();
}

// An idle bomber standing at the sky's edge would look like a strike on its way.
void Plane::park() { transform().setPosition({kParkedX, startPos.y, startPos.z}); }

void Plane::startMove() {
    if (!canmove) transform().setPosition(restPos_);
    canmove = true;
    faceFlight();
    playStrikeSfx("plane");
}

void Plane::fixedUpdate() {
    if (!canmove) return;
    --gap;
    if (gap <= 0) {
        if (mustTurn()) turn();
        dropBomb();
        gap = kDropGap;
    }
    moveAlongOwnAxes(transform(), {speed, 0, 0});
    if (canmove) return;
    restPos_ = transform().position();  // the strike is over
    park();
}

bool Plane::mustTurn() const {
    float x = transform().position().x;
    return x + speed < startPos.x || x > kFarTurnX;
}

void Plane::turn() {
    speed = -speed;
    faceFlight();
    playStrikeSfx("plane");
    ++nTime;
    if (nTime < kTurnsPerStrike) return;
    nTime = 0;
    canmove = false;
    transform().setPosition(startPos);
}

// The picture faces the way the bomber flies; its sprite looks right.
void Plane::faceFlight() {
    GameObject* body = transform().find(objname::body);
    if (SpriteRenderer* picture = body ? body->getComponent<SpriteRenderer>() : nullptr)
        picture->flipX = speed < 0;
}

// The bomb falls from where the bomber is now, facing the way it flies.
void Plane::dropBomb() {
    GameObject* original = airbomb.get();
    if (!original) return;
    Vec3 here = transform().position();
    GameObject* bomb = Runtime::current().instantiate(*original, here, Quat::identity());
    if (Rigidbody* body = bomb->getComponent<Rigidbody>()) {
        body->setKinematic(false);
        body->addForce(kBombPush);
    }
    bomb->transform.setLocalScale({speed < 0 ? -1.0f : 1.0f, 1.0f, 1.0f});
}

}  // namespace hg
