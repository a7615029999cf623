#include "units/enemy_base.hpp"

#include <cmath>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "support/drop_rate.hpp"
#include "units/target_query.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr double kDetectPeriod = 0.3;  // seconds between two target checks
constexpr double kStartSfxDelay = 0.1;
constexpr float kFieldEndX = -28.0f;  // zombies left of this are removed without reward
}  // namespace

const MessageTable& EnemyBase::messages() const {
    static const MessageTable table = {
        {"startMove", &EnemyBase::startMove},
        {"hurt", &EnemyBase::hurt},
        {"attack", &EnemyBase::attackMessage},
    };
    return table;
}

int EnemyBase::hitAmount() const { return static_cast<int>(std::lround(damage)); }

void EnemyBase::start() {
    Runtime& rt = Runtime::current();
    panelTopBar = rt.find("PanelTopBar");
    dropCall = rt.find("DropItem");
    animBody = gameObject()->child("body");
    anim = animBody ? animBody->getComponent<Animator>() : nullptr;
    initOther();
    if (Animator* a = anim.get()) {
        if (!animBaseKnown_) {
            animBaseSpeed_ = a->speed;
            animBaseKnown_ = true;
        }
        a->speed = animBaseSpeed_ * Random::range(1.0f, 1.1f);
    }
    enemyBase = rt.find("enemy");
    if (GameData::getInstance().cLevel >= 2) hp *= 1.5f;
}

void EnemyBase::startMove() {
    canmove = true;
    startRoutine("detect", detect());
    startRoutine("playStartSFX", playStartSFX());
}

void EnemyBase::fixedUpdate() {
    if (canmove) {
        if (isOver) return;
        transform().translate(transform().rotation().rotate(Vec3{speed, 0, 0}));
    }
    otherUpdate();
}

Routine EnemyBase::playStartSFX() {
    co_await wait(kStartSfxDelay);
    playUnitSfx(startSFX);
}

Routine EnemyBase::detect() {
    for (;;) {
        co_await wait(kDetectPeriod);
        detectPass();
    }
}

void EnemyBase::detectPass() {
    if (transform().position().x < kFieldEndX) Runtime::current().destroy(gameObject());
    if (!canAttack) return;
    bool chosen = chooseTarget();
    if (isOver) return;
    bool fighting = static_cast<bool>(cEnemy);
    canmove = !fighting;
    if (Animator* a = anim.get()) a->setTrigger(fighting ? "attack" : "run");
    if (!chosen) cEnemy.reset();
}

// What a nearest-first scan over the "Player" objects in range finds: the first one farther
// away horizontally than detectDisMin. enemyDis ends on it, or, when none qualifies, on the
// last one examined (the farthest).
bool EnemyBase::chooseTarget() {
    static const TagName kTargetTag("Player");
    Vec3 here = transform().position();
    const float reach[2] = {here.x, detectDisMin};
    GameObject* qualified = Physics::nearestTagged(
        here, detectDis, kTargetTag,
        [](const GameObject& o, const void* r) {
            auto* xAndMin = static_cast<const float*>(r);
            return !o.isDestroyed() &&
                   std::fabs(xAndMin[0] - o.transform.position().x) > xAndMin[1];
        },
        reach);
    if (qualified) {
        enemyDis = here.x - qualified->transform.position().x;
        cEnemy = qualified;
        return true;
    }
    NearestScan examined(here);                  // none qualifies: the distance to the farthest one
    static std::vector<GameObject*> candidates;  // reused: the scan below sends no message
    Physics::overlapSphereTagged(here, detectDis, kTargetTag, candidates);
    for (GameObject* o : candidates) {
        if (o && !o->isDestroyed() && o->compareTag(kTargetTag)) examined.offer(o);
    }
    if (GameObject* reached = examined.last()) enemyDis = here.x - reached->transform.position().x;
    return false;
}

void EnemyBase::attack() {
    GameObject* target = cEnemy.get();
    if (!target) return;
    target->sendMessage("hurt", hitAmount(), Receiver::Optional);
    playUnitSfx(attackSFX);
}

void EnemyBase::hurt(int amount) {
    if (isDead || !canAttack) return;
    hp -= static_cast<float>(amount);
    if (hp > 0) return;
    die();
    dieAnim();
    stopRoutine("detect");
    offerDrop();
    Runtime::current().destroy(gameObject());
}

void EnemyBase::die() {
    GameData& data = GameData::getInstance();
    data.coin += dieCoin;
    data.rage += dieRage;
    data.enemyKilled += 1;
    data.unitScore += dieScore;
    if (GameObject* bar = panelTopBar.get()) bar->sendMessage("refreshView");
}

void EnemyBase::dieAnim() {
    isDead = true;
    playUnitSfx("diesound");
    Runtime& rt = Runtime::current();
    GameObject* pieces = rt.find("zombiepieces");
    if (!pieces) return;
    GameObject* burst = rt.instantiate(*pieces, transform().position(), Quat::identity());
    burst->sendMessage("explode");
}

void EnemyBase::offerDrop() {
    GameObject* drop = dropCall.get();
    if (!drop) return;
    if (Droprate* rate = drop->getComponent<Droprate>()) rate->CreatObj(transform().position());
}

}  // namespace hg
