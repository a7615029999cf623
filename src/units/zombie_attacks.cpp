// The special attacks of the stone thrower, the exploder and the giant.
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "units/missile_throw.hpp"
#include "units/unit_numbers.hpp"
#include "units/unit_physics.hpp"
#include "units/unit_sound.hpp"
#include "units/zombie_kinds.hpp"

namespace hg {
namespace {
constexpr float kBlastRadius = 1.0f;
constexpr int kBlastDamage = 200;
constexpr float kBlastEffectLife = 2.0f;
constexpr float kSlamRadius = 0.5f;
constexpr int kSlamDamage = 80;
constexpr float kSlamEffectLife = 1.2f;

// The objects of the colliders around a point, one entry per collider. A fresh list: the
// receivers may start queries of their own.
std::vector<GameObject*> collidersAround(const Vec3& centre, float radius) {
    std::vector<GameObject*> found;
    overlapSphereObjects(centre, radius, found);
    return found;
}

void spawnEffect(const Handle<GameObject>& effect, const Vec3& at, float life) {
    GameObject* tmpl = effect.get();
    if (!tmpl) return;
    Runtime& rt = Runtime::current();
    rt.destroy(rt.instantiate(*tmpl, at, Quat::identity()), life);
}
}  // namespace

// --- Stone thrower ---------------------------------------------------------------------------

void Thrower::initOther() {
    setNumbers(*this, ZombieType::Thrower);
    stone = Runtime::current().find("stone");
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
    EnemyBase::attack();
    Runtime& rt = Runtime::current();
    rt.destroy(gameObject(), kBlastEffectLife);
    isOver = true;
    Vec3 here = transform().position();
    std::vector<GameObject*> found = collidersAround(here, kBlastRadius);
    playUnitSfx("explosion");
    spawnEffect(FX, here, kBlastEffectLife);
    for (GameObject* o : found) {
        if (!o->isDestroyed() && o->compareTag("Player"))
            o->sendMessage("hurt", kBlastDamage, Receiver::Optional);
    }
}

// --- Giant -----------------------------------------------------------------------------------

void Gaint::initOther() {
    setNumbers(*this, ZombieType::Gaint);
    explode = Runtime::current().find("groundattack");
}

void Gaint::attack() {
    EnemyBase::attack();
    Runtime& rt = Runtime::current();
    Vec3 here = transform().position();
    GameObject* effect = explode ? rt.instantiate(*explode.get(), here, Quat::identity()) : nullptr;
    for (GameObject* o : collidersAround(here, kSlamRadius)) {
        if (!o->compareTag("Player")) continue;
        o->sendMessage("hurt", kSlamDamage, Receiver::Optional);
        playUnitSfx("za");
    }
    if (effect) rt.destroy(effect, kSlamEffectLife);
}

}  // namespace hg
