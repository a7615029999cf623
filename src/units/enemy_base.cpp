/*
 * Runs a zombie from its start to its death. startMove() sets it walking and begins the repeated
 * detection pass, which chooses cEnemy and switches canmove; fixedUpdate() walks by that flag, and
 * attack() strikes whatever cEnemy holds at that moment. hurt() takes hit points away and, when
 * none are left, goes through reward, death effects, drop and removal in that order.
 */
#include "units/enemy_base.hpp"

#include <cmath>

#include "platform/anim/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"
#include "units/drop_rate.hpp"
#include "units/target_query.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr double kDetectPeriod = 0.3;  // seconds between two target checks
constexpr float kFieldEndX = -28.0f;   // zombies left of this are removed without reward
}  // namespace

void EnemyBase::start() {
    Runtime& rt = Runtime::current();
    panelTopBar = rt.find(objname::PanelTopBar);
    dropCall = rt.find(objname::DropItem);
    animBody = gameObject()->child(objname::body);
    anim = animBody ? animBody->getComponent<Animator>() : nullptr;
    // Sets the kind's numbers, so it has to precede the level factor on hp at the end of start().
    initOther();
    if (Animator* a = anim.get()) {
        if (!animBaseKnown_) {
            animBaseSpeed_ = a->speed;
            animBaseKnown_ = true;
        }
        a->speed = animBaseSpeed_ * Random::range(1.0f, 1.1f);
    }
    enemyBase = rt.find(objname::enemy);
    // With cLevel 2 or more, 80 hit points become 120.
    if (GameData::getInstance().cLevel >= 2) hp *= 1.5f;
}

void EnemyBase::startMove() {
    canmove = true;
    startDetecting(kDetectPeriod);
    startStartSound(startSFX);
}

void EnemyBase::fixedUpdate() {
    if (canmove) {
        if (isOver) return;
        stepAlongOwnX(speed);
    }
    otherUpdate();
}

// The pass also checks its animator's and its target's handles.
void EnemyBase::prefetchForRoutines() const {
    prefetchUnit(this, sizeof(*this), anim.address());
    anim.prefetch();
    cEnemy.prefetch();
}

void EnemyBase::detectPass() {
    if (transform().position().x < kFieldEndX) Runtime::current().destroy(gameObject());
    if (!canAttack) return;
    bool chosen = chooseTarget();
    // Tested only after the choice: a finished unit still updates cEnemy and enemyDis but keeps
    // its walking state and animation.
    if (isOver) return;
    // Read before the reset at the end of the pass. When nothing qualifies any more but the old
    // target still exists, the zombie stands and triggers "attack" once more, and walks again from
    // the next pass.
    bool fighting = static_cast<bool>(cEnemy);
    canmove = !fighting;
    if (Animator* a = anim.get()) a->setTrigger(fighting ? "attack" : "run");
    if (!chosen) cEnemy.reset();
}

// What a nearest-first scan over the "Player" objects in range finds: the first one farther
// away horizontally than detectDisMin. enemyDis ends on it, or, when none qualifies, on the
// last one examined (the farthest).
bool EnemyBase::chooseTarget() {
    static const TagName kTargetTag(tagname::Player);
    Vec3 here = transform().position();
    // The filter captures nothing, so the own x and the minimum distance reach it through this
    // array.
    const float reach[2] = {here.x, detectDisMin};
    GameObject* qualified = Physics::nearestTagged(
        here, detectDis, kTargetTag,
        [](const GameObject& o, const void* r) {
            auto* xAndMin = static_cast<const float*>(r);
            // The comparison is strict: with detectDisMin 0 a candidate at exactly the same x is
            // refused.
            return !o.isDestroyed() &&
                   std::fabs(xAndMin[0] - o.transform.position().x) > xAndMin[1];
        },
        reach);
    if (qualified) {
        enemyDis = here.x - qualified->transform.position().x;
        if (cEnemy.get() != qualified) cEnemy = qualified;  // the same target: the same handle
        return true;
    }
    NearestScan examined(here);  // none qualifies: the distance to the farthest one
    for (GameObject* o : candidatesAround(detectDis, kTargetTag)) examined.offer(o);
    // With no candidate in range enemyDis keeps its previous value.
    if (GameObject* reached = examined.last()) enemyDis = here.x - reached->transform.position().x;
    return false;
}

void EnemyBase::attack() {
    hitTarget(cEnemy, wholeHitPoints(damage), Receiver::Optional, attackSFX);
}

void EnemyBase::hurt(int amount) {
    // Without the isDead test another hit arriving before the removal would pay the reward again.
    if (isDead || !canAttack) return;
    hp -= static_cast<float>(amount);
    // Exactly 0 is death: from 80, the fourth hit of 20 kills.
    if (hp > 0) return;
    // Kinds may override die(), but isDead is set in dieAnim(), so an override does not have to
    // set it.
    die();
    dieAnim();
    stopDetecting();
    offerDrop();
    Runtime::current().destroy(gameObject());
}

void EnemyBase::die() {
    GameData& data = GameData::getInstance();
    data.coin += dieCoin;
    data.rage += dieRage;
    data.enemyKilled += 1;
    data.unitScore += dieScore;
    // Sent after the totals have changed, so that the bar can show the new ones.
    if (GameObject* bar = panelTopBar.get()) bar->sendMessage(msgname::refreshView);
}

void EnemyBase::dieAnim() {
    isDead = true;
    playUnitSfx("diesound");
    burstInto(objname::zombiepieces);
}

void EnemyBase::offerDrop() {
    GameObject* drop = dropCall.get();
    if (!drop) return;
    if (Droprate* rate = drop->getComponent<Droprate>()) rate->CreatObj(transform().position());
}

}  // namespace hg
