// Per-kind numbers of heroes and zombies: walking speed per physics step, hit points (with the
// upgrade levels and the level bonus) and the damage one hit of the attack animation deals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "units/enemy_base.hpp"
#include "units/hero_base.hpp"
#include "units/unit_field.hpp"

namespace hg::test {
namespace {

// Runs the same three checks over a table of heroes and a table of zombies: distance walked per
// step, hit points at the exact limit of death, and the amount of each attack hit. A fixture's
// SetUp first builds the field, then writes the row's upgrade levels or battle level into
// GameData, and only then does the test spawn its unit. That order matters, because the unit takes
// its upgrades or bonus from GameData. Rows come in pairs, one at base values and one with
// upgrades or bonus, though a pair may leave some numbers equal.
struct HeroCase {
    const char* kind;
    HeroState levels;  // health, damage, speed
    float perStep;
    int hp;
    int hit;
};

// A level adds a tenth of the base value: blademan {2, 3, 1} has 100 * 1.2 = 120 hit points, 20 *
// 1.3 = 26 damage and 0.005 * 1.1 = 0.0055 speed. The bombman's hit stays 0 at damage level 6, as
// its damage comes with the bomb.
const HeroCase heroCases[] = {
    {"blademan", {0, 0, 0}, 0.005f, 100, 20},  {"blademan", {2, 3, 1}, 0.0055f, 120, 26},
    {"pistolman", {0, 0, 0}, 0.005f, 120, 20}, {"pistolman", {0, 6, 0}, 0.005f, 120, 32},
    {"bombman", {0, 0, 0}, 0.01f, 180, 0},     {"bombman", {1, 6, 2}, 0.012f, 198, 0},
    {"gunman", {0, 0, 0}, 0.005f, 150, 30},    {"gunman", {1, 1, 1}, 0.0055f, 165, 33},
    {"sawman", {0, 0, 0}, 0.005f, 500, 50},    {"sawman", {6, 6, 6}, 0.008f, 800, 80},
};

// Uses the "new_" name that spawnHero gives, so the levels are stored for the same hero number
// that the deployed clone looks up.
int heroNumber(const std::string& kind) { return HeroBase::heroNumberOf("new_" + kind); }

class HeroKinds : public UnitField, public ::testing::WithParamInterface<HeroCase> {
protected:
    void SetUp() override {
        UnitField::SetUp();
        *data().heroState(heroNumber(GetParam().kind)) = GetParam().levels;
    }
};

TEST_P(HeroKinds, WalksItsSpeedEveryPhysicsStep) {
    GameObject* hero = spawnHero(GetParam().kind, -5);
    // Lets the clone start, so that this first step is not part of the measured distance.
    frames(1);
    float x0 = hero->transform.position().x;
    frames(50);
    // The mean over 50 steps evens out float rounding, which near x = -5 comes to some 5e-7 a
    // step.
    EXPECT_NEAR((hero->transform.position().x - x0) / 50, GetParam().perStep, 1e-6);
}

TEST_P(HeroKinds, DiesWhenItsHitPointsAreUsedUp) {
    GameObject* hero = spawnHero(GetParam().kind, -5);
    Handle<GameObject> alive(hero);
    frames(1);
    // One point short of death, then the last point, so both an early and a late death would show.
    hero->sendMessage("hurt", GetParam().hp - 1);
    frames(1);
    ASSERT_TRUE(alive) << "survives with 1 hit point left";
    hero->sendMessage("hurt", 1);
    frames(1);
    EXPECT_FALSE(alive) << "exactly 0 hit points kills";
}

TEST_P(HeroKinds, EveryHitOfTheAttackAnimationDealsItsDamage) {
    GameObject* hero = spawnHero(GetParam().kind, -5);
    // 0.15 ahead, inside even the shortest detection range of 0.2 that the blademan and sawman
    // have.
    HitRecorder* target = dummy("enemy", -4.85f);
    seconds(1);
    float stoodAt = hero->transform.position().x;
    seconds(2);
    ASSERT_GE(target->hits.size(), 2u);
    for (int h : target->hits) EXPECT_EQ(h, GetParam().hit);
    EXPECT_FLOAT_EQ(hero->transform.position().x, stoodAt) << "stopped to fight";
}

std::string heroCaseName(const ::testing::TestParamInfo<HeroCase>& info) {
    const HeroState& l = info.param.levels;
    // Gives names such as blademan_231. gtest needs them unique, so two rows of one kind must
    // differ in their levels.
    return std::string(info.param.kind) + "_" + std::to_string(l[0]) + std::to_string(l[1]) +
           std::to_string(l[2]);
}

INSTANTIATE_TEST_SUITE_P(Table, HeroKinds, ::testing::ValuesIn(heroCases), heroCaseName);

struct ZombieCase {
    const char* kind;
    int level;
    float perStep;
    int hp;
    int hit;     // the plain hit every attack sends to the target
    bool plain;  // no special attack adds further hurts
};

// From level 2 on, hit points are half as high again, however high the level: 60 becomes 90 at
// level 2, and 2000 becomes 3000 at level 30. Speed and damage do not change.
const ZombieCase zombieCases[] = {
    {"zombie1", 1, -0.005f, 60, 20, true},   {"zombie1", 2, -0.005f, 90, 20, true},
    {"faster", 0, -0.01f, 150, 20, true},    {"faster", 5, -0.01f, 225, 20, true},
    {"wolf", 1, -0.03f, 100, 20, true},      {"wolf", 2, -0.03f, 150, 20, true},
    {"thrower", -1, -0.01f, 80, 0, false},   {"thrower", 3, -0.01f, 120, 0, false},
    {"ghost", 0, -0.005f, 200, 50, true},    {"ghost", 2, -0.005f, 300, 50, true},
    {"exploder", 1, -0.02f, 1200, 0, false}, {"exploder", 2, -0.02f, 1800, 0, false},
    {"gaint", 1, -0.004f, 2000, 0, false},   {"gaint", 30, -0.004f, 3000, 0, false},
};

class ZombieKinds : public UnitField, public ::testing::WithParamInterface<ZombieCase> {
protected:
    void SetUp() override {
        UnitField::SetUp();
        // The templates have already started at the initial level, so this level reaches only the
        // zombie spawned later.
        data().cLevel = GetParam().level;
    }
};

TEST_P(ZombieKinds, WalksItsSpeedEveryPhysicsStep) {
    GameObject* zombie = spawnZombie(GetParam().kind, 0);
    frames(1);
    float x0 = zombie->transform.position().x;
    frames(50);
    EXPECT_NEAR((zombie->transform.position().x - x0) / 50, GetParam().perStep, 1e-6);
}

TEST_P(ZombieKinds, HitPointsIncludeTheLevelBonus) {
    GameObject* zombie = spawnZombie(GetParam().kind, 0);
    Handle<GameObject> alive(zombie);
    frames(1);
    zombie->sendMessage("hurt", GetParam().hp - 1);
    frames(1);
    ASSERT_TRUE(alive) << "survives with 1 hit point left";
    zombie->sendMessage("hurt", 1);
    frames(1);
    EXPECT_FALSE(alive);
}

TEST_P(ZombieKinds, EveryHitOfTheAttackAnimationDealsItsDamage) {
    // Left of x = -0.3, where the wolf fights instead of leaping.
    spawnZombie(GetParam().kind, -2);
    HitRecorder* target = dummy("Player", -2.15f);
    seconds(3);
    ASSERT_GE(target->hits.size(), 2u);
    EXPECT_EQ(target->hits.front(), GetParam().hit);
    // Thrower, exploder and giant mix their special damage in after the first hit, so only that
    // first one is fixed.
    if (!GetParam().plain) return;
    for (int h : target->hits) EXPECT_EQ(h, GetParam().hit);
}

std::string zombieCaseName(const ::testing::TestParamInfo<ZombieCase>& info) {
    int level = info.param.level;
    // A minus sign is not allowed in a gtest name, so level -1 becomes "Test".
    return std::string(info.param.kind) + "_level" + (level < 0 ? "Test" : std::to_string(level));
}

INSTANTIATE_TEST_SUITE_P(Table, ZombieKinds, ::testing::ValuesIn(zombieCases), zombieCaseName);

}  // namespace
}  // namespace hg::test
