// The special attacks and missiles: bombs, stones, the blast, the slam, the ghost's vanishing,
// the wolf's leap and the saw hero's run.
#include <gtest/gtest.h>

#include <algorithm>

#include "units/enemy_base.hpp"
#include "units/hero_kinds.hpp"
#include "units/missile_throw.hpp"
#include "units/unit_field.hpp"
#include "units/zombie_kinds.hpp"

namespace hg::test {
namespace {

// Sets up special attacks on the UnitField next to HitRecorder dummies, then reads who was hurt,
// by how much, and which sounds and effects appeared. Field tests run in simulated time: seconds()
// turns a duration into 0.02 s physics steps, so the waits are chosen to end clearly before or
// after a timed event. Dummies stand at distances that separate a target from bystanders in and
// out of reach. A Handle replaces the raw pointer where the object may be removed during the test,
// since it turns false once the object is gone.
struct ForceCase {
    float enemyDis;
    float vertical;
};

// The force is 100 per unit of absolute distance, held between 100 and 300: 0.5 would give 50 and
// is raised to 100, -2 gives 200 just as 2 does, and 5 would give 500 and is cut to 300.
TEST(ThrowForce, GrowsWithTheTargetDistanceWithin100And300) {
    const ForceCase cases[] = {{0.5f, 100}, {1, 100}, {2, 200}, {-2, 200},
                               {2.5f, 250}, {3, 300}, {5, 300}};
    for (const ForceCase& c : cases)
        EXPECT_FLOAT_EQ(throwForce(c.enemyDis), c.vertical) << c.enemyDis;
}

class Missiles : public UnitField {
protected:
    // A missile clone dropped from just above the ground at x.
    GameObject* drop(const std::string& kind, float x) {
        GameObject* m = rt->instantiate(*templ(kind), {x, 0.3f, 0});
        // A kinematic body ignores gravity and would hang at 0.3. No push is given, so it falls
        // straight down at x.
        setKinematic(m, false);
        return m;
    }
};

struct BombCase {
    int bombDamageLevel;    // the bomb thrower's damage level decides the bomb's damage
    int pistolDamageLevel;  // the pistol hero's level does not
    // 50 plus 5 for each damage level of the bomb thrower: level 2 gives 60, level 6 gives 80.
    int hit;
};

TEST_F(Missiles, BombBurstsOnTheGroundHurtingZombiesAround) {
    const BombCase cases[] = {{0, 0, 50}, {0, 6, 50}, {2, 0, 60}, {6, 3, 80}, {1, 5, 55}};
    for (const BombCase& c : cases) {
        SCOPED_TRACE(c.hit);
        // gtest has already run SetUp once. The field is rebuilt for each case so that earlier
        // hits, sounds and effects are not counted, and the levels are written afterwards because
        // SetUp initialises GameData.
        TearDown();
        SetUp();
        data().hero1State = {0, c.pistolDamageLevel, 0};
        data().hero2State = {0, c.bombDamageLevel, 0};
        // With a width of 0.4 the zombie covers 0 to 0.4 and the hero -0.4 to 0, so both are
        // equally near the bomb and only the tag tells them apart. The far zombie's near edge is
        // at 1.3.
        HitRecorder* zombie = dummy("enemy", 0.2f);
        HitRecorder* hero = dummy("Player", -0.2f);
        HitRecorder* farZombie = dummy("enemy", 1.5f);
        Handle<GameObject> bomb(drop("bomb", 0));
        seconds(0.6);
        EXPECT_FALSE(bomb) << "burst";
        EXPECT_EQ(zombie->hits, std::vector<int>{c.hit});
        EXPECT_TRUE(hero->hits.empty());
        EXPECT_TRUE(farZombie->hits.empty());
        EXPECT_EQ(sounds->count("explosion"), 1);
        EXPECT_EQ(countNamed("explode"), 1);
        // The burst came within the first 0.6 s, so a 1.2 s effect is over by 1.8 s at the latest;
        // this wait ends at 1.9 s.
        seconds(1.3);
        EXPECT_EQ(countNamed("explode"), 0) << "the effect goes after 1.2 s";
    }
}

TEST_F(Missiles, StoneNextToTheHouseDetectorHurtsTheHouse) {
    HitRecorder* hero = dummy("Player", -9.8f);
    // The detector covers -9.75 to -9.25 and the house's own box starts at -8.75, so the stone
    // lands on the detector alone.
    drop("stone", -9.6f);
    seconds(0.6);
    // The recorder sits on the house, the detector's parent, so this single entry shows that the
    // hit is passed on, and only once.
    EXPECT_EQ(houseHits->hits, std::vector<int>{50});
    EXPECT_EQ(hero->hits, std::vector<int>{50});
    EXPECT_EQ(sounds->count("za"), 1);
}

TEST_F(Missiles, MissileThatNeverMeetsTheGroundGoesAfterTwoSeconds) {
    // Starts high enough for its 2 s to run out in the air. The zombie waiting below would record
    // a burst.
    GameObject* thrown = throwMissile(*templ("bomb"), {0, 20, 0}, 0.4f, 100, 2);
    Handle<GameObject> bomb(thrown);
    HitRecorder* zombie = dummy("enemy", 0);
    seconds(1.9);
    ASSERT_TRUE(bomb);
    EXPECT_GT(bomb->transform.position().x, 0.01f) << "pushed to the right";
    seconds(0.2);
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(zombie->hits.empty());
}

TEST_F(Missiles, BombThrowerLobsBombsAtItsTarget) {
    spawnHero("bombman", -5);
    // The distance of 2 lies inside the bomb thrower's range of 0.5 to 3.
    HitRecorder* target = dummy("enemy", -3.0f, 0.6f);
    seconds(4);
    ASSERT_FALSE(target->hits.empty());
    EXPECT_GT(std::count(target->hits.begin(), target->hits.end(), 0), 0) << "the plain hit is 0";
    EXPECT_GT(std::count(target->hits.begin(), target->hits.end(), 50), 0) << "a bomb landed on it";
}

class SpecialZombies : public UnitField {};

TEST_F(SpecialZombies, GiantSlamHurtsEveryHeroAround) {
    spawnZombie("gaint", 0);
    HitRecorder* target = dummy("Player", -0.2f);
    // On the giant's other side from the target, so a slam that only reached forwards would miss
    // it.
    HitRecorder* beside = dummy("Player", 0.3f);
    HitRecorder* away = dummy("Player", 1.2f);
    seconds(2.5);
    long slams = std::count(target->hits.begin(), target->hits.end(), 80);
    ASSERT_GT(slams, 0);
    EXPECT_EQ(std::count(beside->hits.begin(), beside->hits.end(), 80), slams);
    EXPECT_EQ(static_cast<long>(beside->hits.size()), slams)
        << "only the target gets the plain hit";
    EXPECT_TRUE(away->hits.empty());
    EXPECT_EQ(sounds->count("za"), 2 * slams);
    EXPECT_GE(countNamed("groundattack"), 1);
}

TEST_F(SpecialZombies, ExploderBlastsOnceInRangeThenGoesWithoutReward) {
    Handle<GameObject> exploder(spawnZombie("exploder", 0));
    // It walks 15 steps (to -0.3) before its first check.
    HitRecorder* target = dummy("Player", -0.6f);
    HitRecorder* inBlast = dummy("Player", 0.5f);
    HitRecorder* outside = dummy("Player", 1.6f);
    seconds(1.5);
    ASSERT_TRUE(exploder);
    ASSERT_FALSE(inBlast->hits.empty());
    EXPECT_EQ(inBlast->hits.front(), 200);
    EXPECT_EQ(target->hits.front(), 0);
    EXPECT_EQ(target->hits.at(1), 200);
    EXPECT_TRUE(outside->hits.empty());
    float x = exploder->transform.position().x;
    // The first check comes after 15 steps, at 0.3 s, so removal cannot be due before 2.3 s; this
    // wait ends at 1.9 s.
    seconds(0.4);
    ASSERT_TRUE(exploder) << "removed 2 s after its first blast, not before";
    EXPECT_FLOAT_EQ(exploder->transform.position().x, x) << "finished: stands still";
    seconds(1.5);
    EXPECT_FALSE(exploder);
    // Still the starting amount: a paid reward of 80 would make it 280.
    EXPECT_EQ(data().coin, 200);
    EXPECT_EQ(data().enemyKilled, 0);
}

TEST_F(SpecialZombies, GhostVanishesAfterLeavingTheBaseAndComesBack) {
    // b = 7.5 - 1 = 6.5: the ghost crosses it in its fourth step.
    GameObject* ghost = spawnZombie("ghost", 6.52f);
    Handle<GameObject> alive(ghost);  // read after removal, where the raw pointer is gone
    auto* self = ghost->getComponent<Ghoster>();
    seconds(0.9);
    EXPECT_EQ(ghost->tag(), "enemy");
    seconds(0.3);
    ASSERT_EQ(ghost->tag(), "Untagged");
    EXPECT_FALSE(self->canAttack);
    EXPECT_EQ(countNamed("disappear"), 1);
    // Untargetable: not hurt by anything, not chosen by heroes, four times as fast.
    ghost->sendMessage("hurt", 100000);
    frames(1);
    ASSERT_TRUE(alive);
    float x0 = ghost->transform.position().x;
    frames(10);
    // Four times the normal step of -0.005. No Player object is near enough to stop the ghost, so
    // the mean over 10 steps is its pure speed.
    EXPECT_NEAR((ghost->transform.position().x - x0) / 10, -0.02f, 1e-5);
    EXPECT_TRUE(rt->findObjectsWithTag("enemy").empty());
    seconds(4.0);  // 3 or 4 s after it vanished
    EXPECT_EQ(ghost->tag(), "enemy");
    EXPECT_TRUE(self->canAttack);
    x0 = ghost->transform.position().x;
    frames(10);
    EXPECT_NEAR((ghost->transform.position().x - x0) / 10, -0.005f, 1e-5);
    ghost->sendMessage("hurt", 100000);
    frames(1);
    EXPECT_FALSE(alive) << "hurt again once visible";
}

TEST_F(SpecialZombies, WolfLeapsOverHeroesRightOfTheLine) {
    GameObject* wolf = spawnZombie("wolf", 2.0f);
    HitRecorder* hero = dummy("Player", 1.85f);
    std::vector<float> heights;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        heights.push_back(wolf->transform.position().y);
    }
    auto first = std::find_if(heights.begin(), heights.end(), [](float y) { return y > 1e-4f; });
    ASSERT_NE(first, heights.end()) << "leapt";
    auto landed = std::find_if(first, heights.end(), [](float y) { return y <= 1e-4f; });
    EXPECT_EQ(landed - first, 22) << "23 steps, the last one back on the ground";
    EXPECT_NEAR(*std::max_element(first, landed), 0.78f, 1e-3);
    EXPECT_FLOAT_EQ(*landed, 0.0f);
    // The hero's box ends at 1.65, so x below 1.55 is clear of its far side.
    EXPECT_LT(wolf->transform.position().x, 1.85f - 0.3f) << "over the hero";
    EXPECT_TRUE(hero->hits.empty());
}

class SawHero : public UnitField {};

TEST_F(SawHero, RunsBackAndForthFacingTheWayItMoves) {
    GameObject* saw = spawnHero("sawman", 2.9f);
    auto* self = saw->getComponent<Sawman>();
    float maxX = -100, minX = 100;
    bool facedLeft = false;
    // At 0.005 a step the saw hero needs 20 steps from 2.9 to 3 and 1000 more to -2. The remaining
    // 180 steps go right again, too few to reach the right end a second time.
    for (int i = 0; i < 1200; ++i) {
        frames(1);
        float x = saw->transform.position().x;
        maxX = std::max(maxX, x);
        minX = std::min(minX, x);
        facedLeft = facedLeft || saw->transform.localScale().x < 0;
    }
    EXPECT_LE(maxX, 3.0f);
    EXPECT_GE(minX, -2.0f);
    // Together with the bound above, shows that it really reached the left end and did not turn
    // early.
    EXPECT_LT(minX, -1.99f);
    EXPECT_TRUE(facedLeft);
    EXPECT_EQ(self->cn, 2);
    EXPECT_GT(saw->transform.localScale().x, 0) << "walking right again";
}

}  // namespace
}  // namespace hg::test
