// Target choice shared by heroes and zombies, and what a unit's death or departure pays.
#include <gtest/gtest.h>

#include "units/enemy_base.hpp"
#include "units/hero_base.hpp"
#include "units/unit_field.hpp"

namespace hg::test {
namespace {

// Checks whom a unit picks as its target and what the game books when a unit dies or leaves.
// Targeting tests place several candidates, all within detection range, so that distance, tag or
// position decides and not reach. The UnitEnds tests then read the counters in GameData, the calls
// recorded by the two bars and the debris left at the scene root. Death and departure are kept
// apart throughout: a killed unit leaves pieces, while one that walks out does not, and a
// departing hero still scores but a departing zombie pays nothing.
class Targeting : public UnitField {};

TEST_F(Targeting, HeroFightsTheNearestZombieWhateverTheSceneOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one created first" : "far one created first");
        // Clears the dummies of the previous round, which would otherwise stand as extra
        // candidates.
        TearDown();
        SetUp();
        GameObject* hero = spawnHero("pistolman", 0);
        // Nearest of the three at 0.3, so it would be chosen if the tag were not checked. All
        // three lie within the pistol hero's range of 1.8.
        HitRecorder* untagged = dummy("Untagged", 0.3f);  // an untargetable ghost looks like this
        HitRecorder* near = nearFirst ? dummy("enemy", 0.6f) : nullptr;
        HitRecorder* far = dummy("enemy", 1.2f);
        // In the second round the near dummy is created after the far one, which reverses the
        // scene order.
        if (!near) near = dummy("enemy", 0.6f);
        seconds(1);
        float stoodAt = hero->transform.position().x;
        seconds(1);
        EXPECT_FALSE(near->hits.empty());
        EXPECT_TRUE(far->hits.empty());
        EXPECT_TRUE(untagged->hits.empty());
        EXPECT_FLOAT_EQ(hero->transform.position().x, stoodAt);
    }
}

TEST_F(Targeting, DestroyedTargetIsDroppedAtTheNextCheck) {
    GameObject* hero = spawnHero("pistolman", 0);
    HitRecorder* target = dummy("enemy", 1.0f);
    seconds(1);
    ASSERT_FALSE(target->hits.empty());
    float stoodAt = hero->transform.position().x;
    rt->destroy(target->gameObject());
    frames(1);
    // 0.25 s is 12.5 steps and is rounded to 13. The 5 further steps leave time to walk after the
    // check.
    seconds(0.25);  // one check later
    frames(5);
    // A single step is 0.005, so one step is enough to pass.
    EXPECT_GT(hero->transform.position().x, stoodAt + 0.004f) << "walks again";
}

TEST_F(Targeting, ZombieSkipsAHeroStandingAtItsOwnX) {
    GameObject* zombie = spawnZombie("zombie1", 0);
    frames(1);  // its first step walked it on: put it back, standing
    // Equal x is the case under test, and a single step of 0.005 would end it.
    zombie->getComponent<EnemyBase>()->speed = 0;
    Vec3 at = zombie->transform.localPosition();
    at.x = 0;
    zombie->transform.setLocalPosition(at);
    HitRecorder* level = dummy("Player", 0.0f);
    // Within the zombie's range of 0.5, which shows that it does fight and only passes over the
    // other one.
    HitRecorder* beside = dummy("Player", -0.3f);
    seconds(2);
    EXPECT_TRUE(level->hits.empty());
    EXPECT_FALSE(beside->hits.empty());
}

TEST_F(Targeting, ZombieFightsTheNearestPlayerObject) {
    spawnZombie("faster", 0);
    // Created first and also in range, so picking by scene order would choose it. The dummy at
    // -0.1 is nearer still but has the wrong tag.
    HitRecorder* far = dummy("Player", -0.45f);
    HitRecorder* near = dummy("Player", -0.2f);
    HitRecorder* zombieLike = dummy("enemy", -0.1f);
    seconds(2);
    EXPECT_FALSE(near->hits.empty());
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(zombieLike->hits.empty());
}

class UnitEnds : public UnitField {};

TEST_F(UnitEnds, KilledZombiePaysOnceEvenIfHurtAgainInTheSameStep) {
    GameObject* zombie = spawnZombie("faster", 0);
    frames(1);
    int coin = data().coin;
    zombie->sendMessage("hurt", 1000);
    // Sent before a frame has run, while the zombie killed by the first message still exists. A
    // second payment would show as 40 coins, 30 rage and 2 kills.
    zombie->sendMessage("hurt", 1000);
    frames(1);
    EXPECT_EQ(data().coin, coin + 20);
    EXPECT_EQ(data().rage, 15);
    EXPECT_EQ(data().unitScore, 150);
    EXPECT_EQ(data().enemyKilled, 1);
    EXPECT_EQ(topBar->refreshes, 1);
    EXPECT_EQ(countNamed("zombiepieces"), 1);
    // Counts scene roots only, so the "faster" template, a child of "templates", does not disturb
    // the 0.
    EXPECT_EQ(countNamed("faster"), 0);
}

TEST_F(UnitEnds, ZombieBeyondTheFieldLeavesWithoutReward) {
    // 50 steps of -0.03 carry it as far as -29.4, across the field's limit on the way.
    spawnZombie("wolf", -27.9f);
    seconds(1);
    EXPECT_EQ(countNamed("wolf"), 0);
    // The starting amount; the wolf's reward of 50 would make it 250.
    EXPECT_EQ(data().coin, 200);
    EXPECT_EQ(data().enemyKilled, 0);
    EXPECT_EQ(countNamed("zombiepieces"), 0);
}

TEST_F(UnitEnds, DeadHeroFreesItsPeopleSlotAndScores) {
    // Set by hand because spawnHero does not itself claim a slot. Freeing it twice would show as
    // -1, or as 2 in heroDied.
    data().nPeople = 1;
    GameObject* hero = spawnHero("gunman", -5);
    frames(1);
    hero->sendMessage("hurt", 150);
    hero->sendMessage("hurt", 150);
    frames(1);
    EXPECT_EQ(data().nPeople, 0);
    EXPECT_EQ(data().heroDied, 1);
    EXPECT_EQ(data().unitScore, 800);
    EXPECT_EQ(topBar->refreshes, 1);
    EXPECT_EQ(countNamed("heropieces"), 1);
}

struct DepartCase {
    int nPeople;
    bool isLock;
    // How many names the bar records: 1 only if a slot was taken and the battle is not locked.
    int barHits;
    int peopleAfter;
    int diedAfter;
};

const DepartCase departCases[] = {
    {1, false, 1, 0, 1},  // a deployed hero: slot freed, bar hurt by its name
    {0, false, 0, 0, 0},  // no slot to free: the bar is not hurt either
    {2, true, 0, 1, 1},   // a locked battle: slot freed, bar spared
};

TEST_F(UnitEnds, HeroPastTheEnemyBaseLeavesAndHurtsTheBarByNameOnce) {
    for (const DepartCase& c : departCases) {
        SCOPED_TRACE("nPeople " + std::to_string(c.nPeople) + (c.isLock ? " locked" : ""));
        TearDown();
        SetUp();
        data().nPeople = c.nPeople;
        data().isLock = c.isLock;
        // Two steps of 0.005 bring it to 7.5, the base's x, and the third takes it past.
        Handle<GameObject> hero(spawnHero("pistolman", 7.49f));
        seconds(1);
        EXPECT_FALSE(hero);
        // An assertion that stops the test, so front() below is not read from an empty list.
        ASSERT_EQ(static_cast<int>(bar->hurtNames.size()), c.barHits);
        if (c.barHits) {
            EXPECT_EQ(bar->hurtNames.front(), "new_pistolman");
        }
        EXPECT_EQ(data().nPeople, c.peopleAfter);
        EXPECT_EQ(data().heroDied, c.diedAfter);
        // The score is paid in all three cases, even where no slot was freed and heroDied stays 0.
        EXPECT_EQ(data().unitScore, 400);
        EXPECT_EQ(countNamed("heropieces"), 0) << "departs without debris";
    }
}

TEST_F(UnitEnds, HeroAtTheEnemyBaseXStays) {
    data().nPeople = 1;
    GameObject* hero = spawnHero("blademan", 7.5f);
    auto* self = hero->getComponent<HeroBase>();
    ASSERT_NE(self, nullptr);
    frames(1);  // its first step walked it on: put it back, standing
    self->speed = 0;
    Vec3 at = hero->transform.localPosition();
    at.x = 7.5f;
    hero->transform.setLocalPosition(at);
    // Standing exactly on 7.5 for 25 steps must not count as past the base: the hero has to be
    // beyond it.
    seconds(0.5);
    EXPECT_EQ(data().nPeople, 1);
    EXPECT_TRUE(bar->hurtNames.empty());
}

}  // namespace
}  // namespace hg::test
