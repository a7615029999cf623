#include "units/unit_numbers.hpp"

#include <cstddef>

#include "units/enemy_base.hpp"
#include "units/hero_base.hpp"

namespace hg {
namespace {

// One kind to two lines, each number in its own column, so that the kinds compare at a glance.
// clang-format off

// By hero number. An absent value keeps the HeroBase number (hp 100, damage 20, speed 0.005,
// detectDis 0.2, detectDisMin 0, dieScore 200).
const HeroNumbers kHeroes[] = {
    {.startSFX = "DM21", .attackSFX = "blade"},                           // 0 BladeMan
    {.hp = 120, .damage = 20,                  .detectDis = 1.8f,         // 1 HeroPistolMan
     .dieScore = 400,  .startSFX = "DM21",       .attackSFX = "pistol"},
    {.hp = 180, .damage = 0,  .speed = 0.01f,  .detectDis = 3, .detectDisMin = 0.5f,  // 2 Bombman
                       .startSFX = "DM21",       .attackSFX = "S3att"},
    {.hp = 150, .damage = 30, .speed = 0.005f, .detectDis = 3,            // 3 Gunman
     .dieScore = 800,  .startSFX = "DM21",       .attackSFX = "gun"},
    {.hp = 500, .damage = 50, .speed = 0.005f,                            // 4 Sawman
     .dieScore = 2000, .startSFX = "bigmancome", .attackSFX = "saw"},
};

// By zombie type, from 1. The hit points are those before the level bonus; an absent sound
// keeps the EnemyBase one ("zombieattack" for the hit, none at the start).
const ZombieNumbers kZombies[] = {
    {.speed = -0.005f, .detectDis = 0.5f, .damage = 20, .hp = 60,     // 1 zombieLv1
     .dieCoin = 10,  .dieRage = 10,  .dieScore = 100},
    {.speed = -0.01f,  .detectDis = 0.5f, .damage = 20, .hp = 150,    // 2 Faster
     .dieCoin = 20,  .dieRage = 15,  .dieScore = 150},
    {.speed = -0.03f,  .detectDis = 0.2f, .damage = 20, .hp = 100,    // 3 JumpZombie
     .dieCoin = 50,  .dieRage = 30,  .dieScore = 200},
    {.speed = -0.01f,  .detectDis = 2,    .damage = 0,  .hp = 80,     // 4 Thrower
     .dieCoin = 80,  .dieRage = 40,  .dieScore = 300,  .attackSFX = ""},
    {.speed = -0.005f, .detectDis = 0.5f, .damage = 50, .hp = 200,    // 5 Ghoster
     .dieCoin = 100, .dieRage = 50,  .dieScore = 500},
    {.speed = -0.02f,  .detectDis = 0.5f, .damage = 0,  .hp = 1200,   // 6 Exploder
     .dieCoin = 80,  .dieRage = 40,  .dieScore = 300},
    {.speed = -0.004f, .detectDis = 0.5f, .damage = 0,  .hp = 2000,   // 7 Gaint
     .dieCoin = 300, .dieRage = 200, .dieScore = 1000, .attackSFX = "", .startSFX = "bigboss"},
};

// clang-format on

static_assert(sizeof(kHeroes) / sizeof(kHeroes[0]) == 5, "hero numbers 0 to 4");
static_assert(sizeof(kZombies) / sizeof(kZombies[0]) == 7, "zombie types 1 to 7");

template <class Field, class Value>
void setIfGiven(Field& field, const std::optional<Value>& value) {
    if (value) field = *value;
}

}  // namespace

const HeroNumbers& heroNumbers(HeroNumber number) {
    return kHeroes[static_cast<std::size_t>(number)];
}

const ZombieNumbers& zombieNumbers(ZombieType type) {
    return kZombies[static_cast<std::size_t>(type) - 1];
}

void setNumbers(HeroBase& hero, HeroNumber number) {
    const HeroNumbers& n = heroNumbers(number);
    setIfGiven(hero.hp, n.hp);
    setIfGiven(hero.damage, n.damage);
    setIfGiven(hero.speed, n.speed);
    setIfGiven(hero.detectDis, n.detectDis);
    setIfGiven(hero.detectDisMin, n.detectDisMin);
    setIfGiven(hero.dieScore, n.dieScore);
    setIfGiven(hero.startSFX, n.startSFX);
    setIfGiven(hero.attackSFX, n.attackSFX);
}

void setNumbers(EnemyBase& zombie, ZombieType type) {
    const ZombieNumbers& n = zombieNumbers(type);
    zombie.speed = n.speed;
    zombie.detectDis = n.detectDis;
    zombie.damage = n.damage;
    zombie.hp = n.hp;
    zombie.dieCoin = n.dieCoin;
    zombie.dieRage = n.dieRage;
    zombie.dieScore = n.dieScore;
    setIfGiven(zombie.attackSFX, n.attackSFX);
    setIfGiven(zombie.startSFX, n.startSFX);
}

}  // namespace hg
