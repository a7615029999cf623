// The two thrown missiles, the bomb (grenade) and the stone (stone_W).
#include <cmath>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "units/grenade.hpp"
#include "units/stone_w.hpp"
#include "units/unit_physics.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr float kBurstRadius = 0.5f;
constexpr float kEffectLife = 1.2f;
constexpr int kStoneDamage = 50;

bool hitsGround(const Collision& collision) {
    return collision.gameObject && collision.gameObject->name() == "ground";
}

void spawnEffect(const Handle<GameObject>& effect, const Vec3& at) {
    GameObject* tmpl = effect.get();
    if (!tmpl) return;
    Runtime& rt = Runtime::current();
    rt.destroy(rt.instantiate(*tmpl, at, Quat::identity()), kEffectLife);
}
}  // namespace

// --- Bomb ------------------------------------------------------------------------------------

void grenade::start() {
    explode = Runtime::current().find("explode");
    if (!baseKnown_) {
        baseDamage_ = damage;
        baseKnown_ = true;
    }
    // The bomb is the bomb thrower's weapon (hero number 2): it takes that hero's damage level.
    float level = static_cast<float>(GameData::getInstance().hero2State[1]);
    damage = baseDamage_ + baseDamage_ * 0.1f * level;
}

void grenade::onCollisionEnter(const Collision& collision) {
    if (!hitsGround(collision)) return;
    Vec3 here = transform().position();
    spawnEffect(explode, here);
    std::vector<GameObject*> found;
    overlapSphereObjects(here, kBurstRadius, found);
    int amount = static_cast<int>(std::lround(damage));
    for (GameObject* o : found) {
        if (o->compareTag("enemy")) o->sendMessage("hurt", amount);
    }
    playUnitSfx("explosion");
    Runtime::current().destroy(gameObject());
}

// --- Stone -----------------------------------------------------------------------------------

void stone_W::start() { explode = Runtime::current().find("dust"); }

void stone_W::onCollisionEnter(const Collision& collision) {
    if (!hitsGround(collision)) return;
    Vec3 here = transform().position();
    spawnEffect(explode, here);
    std::vector<GameObject*> found;
    overlapSphereObjects(here, kBurstRadius, found);
    for (GameObject* o : found) {
        if (!o->compareTag("Player")) continue;
        // The house's detection collider stands for the house itself.
        GameObject* receiver = o->name() == "houseDetect" && o->parent() ? o->parent() : o;
        receiver->sendMessage("hurt", kStoneDamage, Receiver::Optional);
    }
    playUnitSfx("za");
    Runtime::current().destroy(gameObject());
}

}  // namespace hg
