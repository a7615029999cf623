#include "units/hero_kinds.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "units/missile_throw.hpp"

namespace hg {

void BladeMan::initOther() {
    startSFX = "DM21";
    attackSFX = "blade";
}

void HeroPistolMan::initOther() {
    hp = 120;
    damage = 20;
    detectDis = 1.8f;
    dieScore = 400;
    startSFX = "DM21";
    attackSFX = "pistol";
}

void Gunman::initOther() {
    hp = 150;
    damage = 30;
    speed = 0.005f;
    detectDis = 3;
    dieScore = 800;
    startSFX = "DM21";
    attackSFX = "gun";
}

// --- Bomb thrower ----------------------------------------------------------------------------

void Bombman::initOther() {
    hp = 180;
    damage = 0;
    speed = 0.01f;
    detectDis = 3;
    detectDisMin = 0.5f;
    startSFX = "DM21";
    attackSFX = "S3att";
    bomb = Runtime::current().find("bomb");
}

void Bombman::attack() {
    HeroBase::attack();
    GameObject* bombTemplate = bomb.get();
    if (!cEnemy || !bombTemplate) return;
    throwMissile(*bombTemplate, transform().position(), 0.4f, 100.0f, enemyDis);
}

// --- Saw hero --------------------------------------------------------------------------------

void Sawman::initOther() {
    hp = 500;
    damage = 50;
    speed = 0.005f;
    dieScore = 2000;
    startSFX = "bigmancome";
    attackSFX = "saw";
    // A template standing right of x = 3 turns in place; its clones start their run afresh.
    cn = 0;
}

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
    transform().localScale = Vec3{speed >= 0 ? 1.0f : -1.0f, 1, 1};
}

}  // namespace hg
