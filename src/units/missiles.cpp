// The two thrown missiles, the bomb (grenade) and the stone (stone_W).
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"
#include "units/combat_unit.hpp"
#include "units/effect_spawn.hpp"
#include "units/grenade.hpp"
#include "units/sphere_query.hpp"
#include "units/stone_w.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr float kBurstRadius = 0.5f;
constexpr float kEffectLife = 1.2f;
constexpr int kStoneDamage = 50;

bool hitsGround(const Collision& collision) {
    return collision.gameObject && collision.gameObject->name() == objname::ground;
}

// The burst both missiles make on the ground: the effect at `at`, and the objects carrying
// `tag` around it, once per collider, in a list of the burst's own.
std::vector<GameObject*> burstAround(const Handle<GameObject>& effect, const Vec3& at,
                                     const TagName& tag) {
    spawnEffect(effect, at, kEffectLife);
    std::vector<GameObject*> found;
    objectsInSphere(at, kBurstRadius, tag, found);
    return found;
}
}  // namespace

// --- Bomb ------------------------------------------------------------------------------------

void grenade::start() {
    explode = Runtime::current().find(objname::explode);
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
    static const TagName kZombieTag(tagname::enemy);
    static const MessageName kHurt(msgname::hurt);
    const MessageArg amount(wholeHitPoints(damage));
    std::vector<GameObject*> found = burstAround(explode, transform().position(), kZombieTag);
    GameObject::forEachMessaged(found, [&](GameObject& o) { o.sendMessage(kHurt, amount); });
    playUnitSfx("explosion");
    Runtime::current().destroy(gameObject());
}

// --- Stone -----------------------------------------------------------------------------------

void stone_W::start() { explode = Runtime::current().find(objname::dust); }

void stone_W::onCollisionEnter(const Collision& collision) {
    if (!hitsGround(collision)) return;
    static const TagName kHeroTag(tagname::Player);
    std::vector<GameObject*> found = burstAround(explode, transform().position(), kHeroTag);
    static const MessageName kHurt(msgname::hurt);
    const MessageArg damage(kStoneDamage);
    GameObject::forEachMessaged(found, [&](GameObject& o) {
        // The house's detection collider stands for the house itself. Units have no parent:
        // asking for that first leaves their names unread.
        GameObject* receiver = o.parent() && o.name() == objname::houseDetect ? o.parent() : &o;
        receiver->sendMessage(kHurt, damage, Receiver::Optional);
    });
    playUnitSfx("za");
    Runtime::current().destroy(gameObject());
}

}  // namespace hg
