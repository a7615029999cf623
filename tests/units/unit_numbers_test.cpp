// The per-kind tables: what every kind's template holds once its initOther has run, including
// the numbers the fights do not show (detection radii, rewards, sounds), and the rule that a
// hero kind's absent value keeps what the unit holds.
#include "units/unit_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "units/enemy_base.hpp"
#include "units/hero_base.hpp"
#include "units/unit_field.hpp"

namespace hg::test {
namespace {

struct HeroRow {
    const char* kind;
    float hp, damage, speed, detectDis, detectDisMin;
    int dieScore;
    const char* startSFX;
    const char* attackSFX;
};

const HeroRow heroRows[] = {
    {"blademan", 100, 20, 0.005f, 0.2f, 0, 200, "DM21", "blade"},
    {"pistolman", 120, 20, 0.005f, 1.8f, 0, 400, "DM21", "pistol"},
    {"bombman", 180, 0, 0.01f, 3, 0.5f, 200, "DM21", "S3att"},
    {"gunman", 150, 30, 0.005f, 3, 0, 800, "DM21", "gun"},
    {"sawman", 500, 50, 0.005f, 0.2f, 0, 2000, "bigmancome", "saw"},
};

struct ZombieRow {
    const char* kind;
    float speed, detectDis, damage, hp;
    int dieCoin, dieRage, dieScore;
    const char* attackSFX;
    const char* startSFX;
};

const ZombieRow zombieRows[] = {
    {"zombie1", -0.005f, 0.5f, 20, 60, 10, 10, 100, "zombieattack", ""},
    {"faster", -0.01f, 0.5f, 20, 150, 20, 15, 150, "zombieattack", ""},
    {"wolf", -0.03f, 0.2f, 20, 100, 50, 30, 200, "zombieattack", ""},
    {"thrower", -0.01f, 2, 0, 80, 80, 40, 300, "", ""},
    {"ghost", -0.005f, 0.5f, 50, 200, 100, 50, 500, "zombieattack", ""},
    {"exploder", -0.02f, 0.5f, 0, 1200, 80, 40, 300, "zombieattack", ""},
    {"gaint", -0.004f, 0.5f, 0, 2000, 300, 200, 1000, "", "bigboss"},
};

class KindNumbers : public UnitField {};

// The templates have started (UnitField runs a frame); their names match no deployed hero and
// the level is below 2, so neither upgrades nor the level bonus touch these values.
TEST_F(KindNumbers, EveryHeroTemplateHoldsItsKindsNumbers) {
    for (const HeroRow& row : heroRows) {
        SCOPED_TRACE(row.kind);
        const auto* hero = templ(row.kind)->getComponent<HeroBase>();
        ASSERT_NE(hero, nullptr);
        EXPECT_FLOAT_EQ(hero->hp, row.hp);
        EXPECT_FLOAT_EQ(hero->damage, row.damage);
        EXPECT_FLOAT_EQ(std::abs(hero->speed), row.speed);  // the saw template may have turned
        EXPECT_FLOAT_EQ(hero->detectDis, row.detectDis);
        EXPECT_FLOAT_EQ(hero->detectDisMin, row.detectDisMin);
        EXPECT_EQ(hero->dieScore, row.dieScore);
        EXPECT_EQ(hero->startSFX, row.startSFX);
        EXPECT_EQ(hero->attackSFX, row.attackSFX);
    }
}

TEST_F(KindNumbers, EveryZombieTemplateHoldsItsKindsNumbers) {
    for (const ZombieRow& row : zombieRows) {
        SCOPED_TRACE(row.kind);
        const auto* zombie = templ(row.kind)->getComponent<EnemyBase>();
        ASSERT_NE(zombie, nullptr);
        EXPECT_FLOAT_EQ(zombie->speed, row.speed);
        EXPECT_FLOAT_EQ(zombie->detectDis, row.detectDis);
        EXPECT_FLOAT_EQ(zombie->damage, row.damage);
        EXPECT_FLOAT_EQ(zombie->hp, row.hp);
        EXPECT_EQ(zombie->dieCoin, row.dieCoin);
        EXPECT_EQ(zombie->dieRage, row.dieRage);
        EXPECT_EQ(zombie->dieScore, row.dieScore);
        EXPECT_EQ(zombie->attackSFX, row.attackSFX);
        EXPECT_EQ(zombie->startSFX, row.startSFX);
    }
}

TEST(HeroNumbersTable, AnAbsentValueKeepsWhatTheHeroHolds) {
    HeroBase hero;
    hero.hp = 77;
    hero.speed = 0.5f;
    hero.dieScore = 9;
    setNumbers(hero, HeroNumber::BladeMan);  // sets only its two sounds
    EXPECT_FLOAT_EQ(hero.hp, 77);
    EXPECT_FLOAT_EQ(hero.speed, 0.5f);
    EXPECT_EQ(hero.dieScore, 9);
    EXPECT_EQ(hero.startSFX, "DM21");
    setNumbers(hero, HeroNumber::PistolMan);  // sets hp and dieScore, keeps the speed
    EXPECT_FLOAT_EQ(hero.hp, 120);
    EXPECT_FLOAT_EQ(hero.speed, 0.5f);
    EXPECT_EQ(hero.dieScore, 400);
    EXPECT_EQ(hero.attackSFX, "pistol");
}

}  // namespace
}  // namespace hg::test
