#include "units/hero_base.hpp"

#include <cmath>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "units/target_query.hpp"
#include "units/unit_sound.hpp"

namespace hg {
namespace {
constexpr double kDetectPeriod = 0.2;  // seconds between two target checks
constexpr double kStartSfxDelay = 0.1;

}  // namespace

const MessageTable& HeroBase::messages() const {
    static const MessageTable table = {
        {"startMove", &HeroBase::startMove},
        {"hurt", &HeroBase::hurt},
        {"attack", &HeroBase::attackMessage},
    };
    return table;
}

int HeroBase::heroNumberOf(const std::string& name) {
    static const char* const names[] = {"new_blademan", "new_pistolman", "new_bombman",
                                        "new_gunman", "new_sawman"};
    for (int i = 0; i < 5; ++i) {
        if (name == names[i]) return i;
    }
    return -1;
}

int HeroBase::hitAmount() const { return static_cast<int>(std::lround(damage)); }

void HeroBase::start() {
    Runtime& rt = Runtime::current();
    PanelTopBar = rt.find("PanelTopBar");
    if (GameObject* base = rt.find("enemy")) enemyStartPos = base->transform.position();
    enemyHPbar = rt.find("enemyhppbr");
    body = gameObject()->child("body");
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
    startRoutine("playStartSFX", playStartSFX());
    canmove = true;
    startRoutine("detect", detect());
}

void HeroBase::fixedUpdate() {
    // Moves in its own frame: heroes are never rotated, so this is along +x.
    if (canmove) transform().translate(transform().rotation().rotate(Vec3{speed, 0, 0}));
    otherUpdate();
}

Routine HeroBase::playStartSFX() {
    co_await wait(kStartSfxDelay);
    playUnitSfx(startSFX);
}

Routine HeroBase::detect() {
    for (;;) {
        co_await wait(kDetectPeriod);
        detectPass();
    }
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
        if (GameObject* bar = PanelTopBar.get()) bar->sendMessage("refreshView");
        data.heroDied += 1;
        if (!data.isLock) {
            if (GameObject* hpBar = enemyHPbar.get())
                hpBar->sendMessage("hurt", gameObject()->name());
        }
    }
    data.unitScore += dieScore;
}

// The nearest existing zombie in range: the first one a nearest-first scan would meet.
void HeroBase::chooseTarget() {
    static const TagName kTargetTag("enemy");
    Vec3 here = transform().position();
    GameObject* chosen =
        Physics::nearestTagged(here, detectDis, kTargetTag,
                               [](const GameObject& o, const void*) { return !o.isDestroyed(); });
    if (chosen) {
        cEnemy = chosen;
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
    GameObject* target = cEnemy.get();
    if (!target) return;
    target->sendMessage("hurt", hitAmount());
    playUnitSfx(attackSFX);
}

void HeroBase::hurt(int amount) {
    if (isDead) return;
    hp -= static_cast<float>(amount);
    if (hp > 0) return;
    dieAnim();
    stopRoutine("detect");
    Runtime::current().destroy(gameObject());
}

void HeroBase::dieAnim() {
    isDead = true;
    GameData& data = GameData::getInstance();
    if (data.nPeople >= 1) {
        data.nPeople -= 1;
        if (GameObject* bar = PanelTopBar.get()) bar->sendMessage("refreshView");
    }
    data.unitScore += dieScore;
    data.heroDied += 1;
    Runtime& rt = Runtime::current();
    GameObject* pieces = rt.find("heropieces");
    if (!pieces) return;
    GameObject* burst = rt.instantiate(*pieces, transform().position(), Quat::identity());
    burst->sendMessage("explode");
}

void HeroBase::idle() {
    if (Animator* anim = bodyAnim.get()) anim->setInteger("State", 0);
}

void HeroBase::walk() {
    if (Animator* anim = bodyAnim.get()) anim->setInteger("State", 1);
}

}  // namespace hg
