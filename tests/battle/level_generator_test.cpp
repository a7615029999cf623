/*
 * Tests the timed zombie waves. Every five seconds of game time the generator takes a tick, which
 * brings nothing while the battle is locked or the objects tagged "enemy" have reached the level's
 * cap, and otherwise clones templates at the generator's position. The tests choose a level, let
 * time pass with runFor, then count tagged objects and read nGameTime, which moves on even for
 * skipped ticks. Waits are offset by 0.1 s so that checks do not fall on the tick itself.
 */
#include "battle/level_generator.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_fixture.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"

namespace hg {
namespace {

using test::Listener;

// The order matters: createZombie(type) is checked against entry type - 1, so type 1 is "zombie1"
// and type 7 is "gaint".
const char* const kZombieTemplates[] = {"zombie1", "faster",   "wolf", "thrower",
                                        "ghost",   "exploder", "gaint"};

// A wave generator on "enemy" with the seven zombie templates (untagged, as in the scene).
class LevelGeneratorTest : public test::BattleTest {
protected:
    void populate() override {
        // A fixed seed gives each test the same random draws on every run.
        Random::seed(7);
        GameObject* templates = object("templates", {0, -50, 0});
        float x = 0;
        for (const char* name : kZombieTemplates) {
            object(name, {x, 0, 0}, templates)->addComponent<Listener>();
            x += 4;
        }
    }

    // No frame runs here, so a test can still change the generator before it starts. Tests that
    // call createZombie directly run a frame first.
    LevelGenerator* makeGenerator(int level) {
        data().cLevel = level;
        return object("enemy", {7.5f, 0, 0})->addComponent<LevelGenerator>();
    }

    static std::vector<GameObject*> zombies() { return GameObject::findObjectsWithTag("enemy"); }

    // Live objects tagged "enemy" that are no clones of a template.
    void addLiveZombies(int n) {
        for (int i = 0; i < n; ++i) object("alive" + std::to_string(i), {0, 0, 0})->setTag("enemy");
    }
};

TEST_F(LevelGeneratorTest, FirstTickComesAfterFiveSecondsWithTickIndexZero) {
    LevelGenerator* generator = makeGenerator(0);
    runFor(4.9);
    EXPECT_TRUE(zombies().empty());
    // The tick itself raises nGameTime, so it is still 0 at 4.9 s and becomes 1 by 5.1 s.
    EXPECT_EQ(generator->nGameTime, 0);
    runFor(0.2);
    // Level 0's first tick brings only its base stream: one plain zombie.
    ASSERT_EQ(zombies().size(), 1u);
    GameObject* zombie = zombies().front();
    EXPECT_EQ(zombie->name(), "zombie1 (Clone)");
    EXPECT_EQ(zombie->getComponent<Listener>()->startMoves, 1);
    EXPECT_EQ(zombie->parent(), nullptr);
    EXPECT_FLOAT_EQ(zombie->transform.position().x, 7.5f);
    EXPECT_LE(std::fabs(zombie->transform.position().y), 0.05f);
    EXPECT_EQ(generator->nGameTime, 1);
    runFor(5.0);
    EXPECT_EQ(generator->nGameTime, 2);
}

TEST_F(LevelGeneratorTest, ReachedCapSkipsTheTickButUsesItUp) {
    LevelGenerator* generator = makeGenerator(0);
    addLiveZombies(10);  // level 0 allows 10
    // The ticks at 5, 10 and 15 s all meet a full field, yet each raises nGameTime, so what was
    // due at those ticks is not made up later.
    runFor(15.1);
    EXPECT_EQ(zombies().size(), 10u);
    EXPECT_EQ(generator->nGameTime, 3);
    runtime->destroy(GameObject::find("alive0"));
    runFor(5.0);
    EXPECT_EQ(zombies().size(), 10u);  // 9 left and the base stream's one (no wave is due at t = 3)
    EXPECT_EQ(generator->nGameTime, 4);
}

TEST_F(LevelGeneratorTest, CapComesFromTheGeneratorsOwnTable) {
    LevelGenerator* generator = makeGenerator(0);
    // Set before the first frame, so this also shows that the generator's start does not overwrite
    // the table.
    generator->maxLimits[0] = 2;  // the shared table allows 10 on level 0
    addLiveZombies(2);
    runFor(5.1);
    EXPECT_EQ(zombies().size(), 2u) << "the lowered cap skips the tick";
    generator->maxLimits[0] = 3;
    runFor(5.0);
    EXPECT_EQ(zombies().size(), 3u) << "under it again: the base stream's one";
    EXPECT_EQ(generator->nGameTime, 2);
}

TEST_F(LevelGeneratorTest, LockedBattleSpawnsNothing) {
    LevelGenerator* generator = makeGenerator(3);
    data().isLock = true;
    runFor(30.1);
    EXPECT_TRUE(zombies().empty());
    // The 30 seconds hold six ticks, and they are counted although the battle is locked.
    EXPECT_EQ(generator->nGameTime, 6);
}

TEST_F(LevelGeneratorTest, LevelsWithoutScriptSpawnNothing) {
    // The -2 has no script either, unlike -1, which is the test level.
    for (int level : {31, 35, 39, 40, 45, 59, 60, -2}) {
        freshBattle();
        LevelGenerator* generator = makeGenerator(level);
        runFor(15.1);
        EXPECT_TRUE(zombies().empty()) << "level " << level;
        EXPECT_EQ(generator->nGameTime, 3) << "level " << level;
    }
}

TEST_F(LevelGeneratorTest, TestLevelSpawnsFiveOrSixInARowUnderItsCap) {
    makeGenerator(-1);
    runFor(5.1);
    std::vector<GameObject*> first = zombies();
    ASSERT_GE(first.size(), 5u);
    ASSERT_LE(first.size(), 6u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->name(), "zombie1 (Clone)");
        // Zombies of one tick stand 0.3 apart: with six of them the last is at 7.5 + 5 * 0.3 =
        // 9.0. The check relies on the tag search returning them in the order they were created.
        EXPECT_NEAR(first[i]->transform.position().x, 7.5f + 0.3f * static_cast<float>(i), 1e-4f);
    }
    addLiveZombies(20 - static_cast<int>(first.size()));  // the test level's cap is 20
    runFor(5.0);
    EXPECT_EQ(zombies().size(), 20u);
}

TEST_F(LevelGeneratorTest, CreateZombieByType) {
    LevelGenerator* generator = makeGenerator(0);
    runtime->frame();
    for (int type = 1; type <= 7; ++type) {
        float spread = type == 4 ? 0.1f : 0.05f;
        // Twenty draws per type exercise the random height. The 140 zombies also go far beyond
        // level 0's cap of 10: the cap holds back ticks, not direct calls.
        for (int draw = 0; draw < 20; ++draw) {
            GameObject* zombie = generator->createZombie(type);
            ASSERT_NE(zombie, nullptr);
            EXPECT_EQ(zombie->name(), std::string(kZombieTemplates[type - 1]) + " (Clone)");
            EXPECT_EQ(zombie->tag(), "enemy");
            EXPECT_LE(std::fabs(zombie->transform.position().y), spread);
        }
    }
    for (int type : {0, 8, -1}) EXPECT_EQ(generator->createZombie(type), nullptr) << type;
    // The templates stay untagged and still.
    for (const char* name : kZombieTemplates) {
        // The plain name still finds the template because its clones carry the " (Clone)" suffix.
        EXPECT_EQ(GameObject::find(name)->tag(), "Untagged");
        EXPECT_EQ(GameObject::find(name)->getComponent<Listener>()->startMoves, 0);
    }
}

TEST_F(LevelGeneratorTest, DisabledGeneratorWaitsUntilEnabled) {
    LevelGenerator* generator = makeGenerator(0);
    generator->setEnabled(false);
    runFor(12);
    EXPECT_TRUE(zombies().empty());
    generator->setEnabled(true);
    runFor(5.1);
    // The 12 disabled seconds are not made up for: only the one tick since enabling has brought a
    // zombie.
    EXPECT_EQ(zombies().size(), 1u);
}

TEST_F(LevelGeneratorTest, MissingTemplateCreatesNothing) {
    LevelGenerator* generator = makeGenerator(0);
    runtime->frame();
    // An inactive object is not found by name, so type 3 has no template to clone. The result is
    // null, without a logged error.
    GameObject::find("wolf")->setActive(false);
    int errors = log::errorCount();
    EXPECT_EQ(generator->createZombie(3), nullptr);
    EXPECT_EQ(log::errorCount(), errors);
}

}  // namespace
}  // namespace hg
