/*
 * Fills in what HeroBase leaves to each kind: initOther loads the kind's numbers during start,
 * before the upgrades scale them, while Bombman extends the attack and Sawman steers its walk in
 * each physics step.
 */
#include "units/hero_kinds.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"
#include "units/missile_throw.hpp"
#include "units/unit_numbers.hpp"

namespace hg {

void BladeMan::initOther() { setNumbers(*this, HeroNumber::BladeMan); }

void HeroPistolMan::initOther() { setNumbers(*this, HeroNumber::PistolMan); }

void Gunman::initOther() { setNumbers(*this, HeroNumber::Gunman); }

// --- Bomb thrower ----------------------------------------------------------------------------

void Bombman::initOther() {
    setNumbers(*this, HeroNumber::Bombman);
    bomb = Runtime::current().find(objname::bomb);
}

void Bombman::attack() {
    HeroBase::attack();
    GameObject* bombTemplate = bomb.get();
    // A bomb flies only while the target still exists; enemyDis dates from the last detection
    // pass.
    if (!cEnemy || !bombTemplate) return;
    throwMissile(*bombTemplate, transform().position(), 0.4f, 100.0f, enemyDis);
}

// --- Saw hero --------------------------------------------------------------------------------

void Sawman::initOther() {
    setNumbers(*this, HeroNumber::Sawman);
    // A template standing right of x = 3 turns in place; its clones start their run afresh.
    cn = 0;
}

// An even cn means heading right and an odd one left, so each limit turns the hero once. At speed
// 0.005 and x 2.997, 3.002 passes 3: speed becomes -0.005 and cn 1.
void Sawman::otherUpdate() {
    float x = transform().position().x;
    if (x + speed > 3 && cn % 2 == 0) {
        speed = -speed;
        cn += 1;
    }
    if (x + speed < -2 && cn % 2 == 1) {
        speed = -speed;
        cn += 1;
    }
    transform().setLocalScale(Vec3{speed >= 0 ? 1.0f : -1.0f, 1, 1});
}

}  // namespace hg
