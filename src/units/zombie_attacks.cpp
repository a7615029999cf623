// The special attacks of the stone thrower, the exploder and the giant.
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"
#include "units/effect_spawn.hpp"
#include "units/missile_throw.hpp"
#include "units/sphere_query.hpp"
#include "units/unit_numbers.hpp"
#include "units/unit_sound.hpp"
#include "units/zombie_kinds.hpp"

namespace hg {
namespace {
// A hit on every hero (and the house) around the attacker, with an effect that stays a while.
struct AreaHit {
    float radius;
    int damage;        // hit points to each object found, once per collider
    float effectLife;  // seconds
};
constexpr AreaHit kBlast{.radius = 1.0f, .damage = 200, .effectLife = 2.0f};
constexpr AreaHit kSlam{.radius = 0.5f, .damage = 80, .effectLife = 1.2f};
}  // namespace

// --- Stone thrower ---------------------------------------------------------------------------

void Thrower::initOther() {
    setNumbers(*this, ZombieType::Thrower);
    stone = Runtime::current().find(objname::stone);
}

void Thrower::attack() {
    EnemyBase::attack();
    GameObject* stoneTemplate = stone.get();
    if (!cEnemy || !stoneTemplate) return;
    throwMissile(*stoneTemplate, transform().position(), 0.3f, -100.0f, enemyDis);
}

// --- Exploder --------------------------------------------------------------------------------

void Exploder::initOther() { setNumbers(*this, ZombieType::Exploder); }

void Exploder::attack() {
    static const TagName kHeroTag(tagname::Player);
    EnemyBase::attack();
    Runtime::current().destroy(gameObject(), kBlast.effectLife);  // gone with its effect
    isOver = true;
    Vec3 here = transform().position();
    // A list of its own, which no query a receiver may start can change.
    std::vector<GameObject*> found;
    objectsInSphere(here, kBlast.radius, kHeroTag, found);
    playUnitSfx("explosion");
    spawnEffect(FX, here, kBlast.effectLife);
    static const MessageName kHurt(msgname::hurt);
    const MessageArg hit(kBlast.damage);
    GameObject::forEachMessaged(found, [&](GameObject& o) {
        if (!o.isDestroyed()) o.sendMessage(kHurt, hit, Receiver::Optional);
    });
}

// --- Giant -----------------------------------------------------------------------------------

void Gaint::initOther() {
    setNumbers(*this, ZombieType::Gaint);
    explode = Runtime::current().find(objname::groundattack);
}

void Gaint::attack() {
    static const TagName kHeroTag(tagname::Player);
    EnemyBase::attack();
    Vec3 here = transform().position();
    spawnEffect(explode, here, kSlam.effectLife);
    std::vector<GameObject*> found;
    objectsInSphere(here, kSlam.radius, kHeroTag, found);
    static const MessageName kHurt(msgname::hurt);
    static const std::string kSound("za");
    const MessageArg hit(kSlam.damage);
    GameObject::forEachMessaged(found, [&](GameObject& o) {
        o.sendMessage(kHurt, hit, Receiver::Optional);
        playUnitSfx(kSound);
    });
}

}  // namespace hg
