#include "support/tank.hpp"

#include <cmath>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"
#include "support/support_lookup.hpp"
#include "units/sphere_query.hpp"

namespace hg {
namespace {
const Vec3 kParked{-40.0f, 0, 0};        // out of sight, between strikes
constexpr float kEndShortOfBase = 3.0f;  // the drive ends this far before the enemy base
constexpr float kEffectLife = 2.0f;
constexpr float kShellRadius = 0.5f;
}  // namespace

const MessageTable& Tank::messages() const {
    static const MessageTable table = {
        {msgname::startMove, &Tank::startMove},
    };
    return table;
}

void Tank::start() {
    GameObject* smoke = gameObject()->child(objname::tanksmoke);
    fireanim = smoke ? smoke->getComponent<Animator>() : nullptr;
}

// The deploy button has just put the tank at (-6, 0, 0); a start while driving begins anew.
void Tank::startMove() {
    Vec3 at = transform().position();
    if (GameObject* house = GameObject::find(objname::basement))
        at.x = house->transform.position().x;
    transform().setPosition(at);
    if (GameObject* base = GameObject::find(objname::enemy))
        endPos = base->transform.position().x - kEndShortOfBase;
    canMove = true;
    playStrikeSfx("tank");
    if (Animator* anim = fireanim.get()) anim->setTrigger("run");
}

// It drives on the ground all the way: sinking, it would sink into the deploy bar below the
// field, its shells and hits with it.
void Tank::fixedUpdate() {
    if (!canMove) return;
    moveAlongOwnAxes(transform(), {speed, 0, 0});
    if (transform().position().x > endPos) park();
}

// At the end point: out of sight, and the enemy base takes the tank's one hit unless it has
// fallen already.
void Tank::park() {
    transform().setPosition(kParked);
    canMove = false;
    if (!GameData::getInstance().isLock) {
        if (GameObject* bar = GameObject::find(objname::enemyhppbr))
            bar->sendMessage(msgname::hurt, std::string("tank"));
    }
    stopStrikeSound("tank");
}

void Tank::hitEnemy(GameObject& other) {
    if (GameData::getInstance().isLock || !other.compareTag(tagname::enemy)) return;
    if (Animator* anim = fireanim.get()) anim->setTrigger("fire");
    other.sendMessage(msgname::hurt, Random::range(100, 299));
    Runtime& rt = Runtime::current();
    Vec3 here = transform().position();
    int ahead = Random::range(2, 3);
    if (GameObject* shell = GameObject::find(objname::tankfire)) {
        GameObject* made = rt.instantiate(*shell, here + Vec3{static_cast<float>(ahead), 0.1f, 0},
                                          Quat::identity());
        rt.destroy(made, kEffectLife);
    }
    if (GameObject* fx = AttackFx.get())
        rt.destroy(rt.instantiate(*fx, here, Quat::identity()), kEffectLife);
    playStrikeSfx("explosion");
}

void Tank::onTriggerEnter(Collider& other) {
    if (GameObject* o = other.gameObject()) hitEnemy(*o);
}

void TankFire::start() {
    std::vector<GameObject*> found;
    objectsInSphere(transform().position(), kShellRadius, found);
    int amount = static_cast<int>(std::lround(damage));
    for (GameObject* o : found) {
        if (o->compareTag(tagname::enemy)) o->sendMessage(msgname::hurt, amount);
    }
}

}  // namespace hg
