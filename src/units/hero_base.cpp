#include "units/hero_base.hpp"

#include "platform/anim/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {
constexpr double kDetectPeriod = 0.2;  // seconds between two target checks
}  // namespace

int HeroBase::heroNumberOf(const std::string& name) {
    static const char* const names[] = {"new_blademan", "new_pistolman", "new_bombman",
                                        "new_gunman", "new_sawman"};
    for (int i = 0; i < 5; ++i) {
        if (name == names[i]) return i;
    }
    return -1;
}

void HeroBase::start() {
    Runtime& rt = Runtime::current();
    PanelTopBar = rt.find(objname::PanelTopBar);
    if (GameObject* base = rt.find(objname::enemy)) enemyStartPos = base->transform.position();
    enemyHPbar = rt.find(objname::enemyhppbr);
    body = gameObject()->child(objname::body);
    bodyAnim = body ? body->getComponent<Animator>() : nullptr;
    initOther();
    applyUpgrades();
}

// Each upgrade level adds a tenth of the kind's value; names other than the five keep it.
void HeroBase::applyUpgrades() {
    int heroNum = heroNumberOf(gameObject()->name());
    const HeroState* levels = GameData::getInstance().heroState(heroNum);
    if (!levels) return;
    const HeroState& L = *levels;
    hp = hp + hp * 0.1f * static_cast<float>(L[0]);
    damage = damage + damage * 0.1f * static_cast<float>(L[1]);
    speed = speed + speed * 0.1f * static_cast<float>(L[2]);
    if (Animator* anim = bodyAnim.get())
        anim->speed = anim->speed + anim->speed * 0.1f * static_cast<float>(L[2]);
}

void HeroBase::startMove() {
    if (isDead) return;
    startStartSound(startSFX);
    canmove = true;
    startDetecting(kDetectPeriod);
}

void HeroBase::fixedUpdate() {
    if (canmove) stepAlongOwnX(speed);
    otherUpdate();
}

// The pass also checks its animator's and its target's handles.
void HeroBase::prefetchForRoutines() const {
    prefetchUnit(this, sizeof(*this), bodyAnim.address());
    bodyAnim.prefetch();
    cEnemy.prefetch();
}

void HeroBase::detectPass() {
    if (transform().position().x > enemyStartPos.x) leaveField();
    chooseTarget();
}

// Past the enemy base: the hero leaves, frees its people slot and hurts the bar by its name.
void HeroBase::leaveField() {
    Runtime::current().destroy(gameObject());
    GameData& data = GameData::getInstance();
    if (data.nPeople >= 1) {
        data.nPeople -= 1;
        if (GameObject* bar = PanelTopBar.get()) bar->sendMessage(msgname::refreshView);
        data.heroDied += 1;
        if (!data.isLock) {
            if (GameObject* hpBar = enemyHPbar.get())
                hpBar->sendMessage(msgname::hurt, gameObject()->name());
        }
    }
    data.unitScore += dieScore;
}

// The nearest existing zombie in range: the first one a nearest-first scan would meet.
void HeroBase::chooseTarget() {
    static const TagName kTargetTag(tagname::enemy);
    Vec3 here = transform().position();
    GameObject* chosen =
        Physics::nearestTagged(here, detectDis, kTargetTag,
                               [](const GameObject& o, const void*) { return !o.isDestroyed(); });
    if (chosen) {
        if (cEnemy.get() != chosen) cEnemy = chosen;  // the same target: the same handle
        enemyDis = chosen->transform.position().x - here.x;
    }
    // The animation follows the target as it stands before a lost one is dropped.
    bool fighting = static_cast<bool>(cEnemy);
    canmove = !fighting;
    if (Animator* anim = bodyAnim.get()) {
        anim->setTrigger(fighting ? "attack" : "walk");
        anim->setInteger("state", fighting ? 0 : 1);
    }
    if (!chosen) {
        cEnemy.reset();
        enemyDis = 0;
    }
}

void HeroBase::attack() {
    hitTarget(cEnemy, wholeHitPoints(damage), Receiver::Required, attackSFX);
}

void HeroBase::hurt(int amount) {
    if (isDead) return;
    hp -= static_cast<float>(amount);
    if (hp > 0) return;
    dieAnim();
    stopDetecting();
    Runtime::current().destroy(gameObject());
}

void HeroBase::dieAnim() {
    isDead = true;
    GameData& data = GameData::getInstance();
    if (data.nPeople >= 1) {
        data.nPeople -= 1;
        if (GameObject* bar = PanelTopBar.get()) bar->sendMessage(msgname::refreshView);
    }
    data.unitScore += dieScore;
    data.heroDied += 1;
    burstInto(objname::heropieces);
}

void HeroBase::idle() {
    if (Animator* anim = bodyAnim.get()) anim->setInteger("State", 0);
}

void HeroBase::walk() {
    if (Animator* anim = bodyAnim.get()) anim->setInteger("State", 1);
}

}  // namespace hg
