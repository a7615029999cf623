/*
 * Tests the battle controller on "GameMain": the growth of people and coins, the cloning and
 * charging of heroes, the endings with what they pay and store, and what it sets up when it
 * starts. The tests drive it by messages or direct calls and let game time pass with runFor. They
 * read the results from the shared GameData, the prefs, the sound spy and the Listener objects
 * that play the top bar and the result panel. The level has to be in GameData before the
 * controller starts, and growth waits for startBattle.
 */
#include "battle/test_generator.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "battle/battle_fixture.hpp"
#include "battle/battle_tables.hpp"
#include "platform/camera.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/tween.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {

using test::Listener;

// A battle controller on "GameMain" with a top bar, a result panel and the hero templates.
class TestGeneratorTest : public test::BattleTest {
protected:
    // The result panel begins inactive so that an ending has to switch it on. The templates keep
    // plain names, so a search for one does not meet its clones, whose names begin with new_.
    void populate() override {
        topBar = listener("PanelTopBar");
        resultPanel = listener("PanelGameOver");
        resultPanel->gameObject()->setActive(false);
        GameObject* cam = object("Main Camera", {-3, 3.5f, 10});
        camera = cam->addComponent<Camera>();
        GameObject* templates = object("templates", {0, -50, 0});
        float x = 0;
        for (const char* name : {"blademan", "pistolman", "bombman", "gunman", "sawman"}) {
            object(name, {x, 0, 0}, templates)->addComponent<Listener>();
            x += 4;
        }
    }

    // A controller whose battle has begun, as the wave generator's start tells it, unless
    // `begun` is false (the start menu still waits).
    TestGenerator* makeController(int level, bool testing = false, bool begun = true) {
        data().cLevel = level;
        GameObject* main = object("GameMain", {-6.6f, 0, 0});
        auto* controller = main->addComponent<TestGenerator>();
        controller->isTesting = testing;
        controller->panelGameOver = resultPanel->gameObject();
        // The message arrives before the controller's first frame, so beginning the battle must
        // not depend on the controller having started.
        if (begun) main->sendMessage("startBattle");
        return controller;
    }

    // Counts created heroes only, since the templates do not carry the "Player" tag.
    int heroesNamed(const std::string& name) const {
        int n = 0;
        for (GameObject* o : GameObject::findObjectsWithTag("Player"))
            n += o->name() == name ? 1 : 0;
        return n;
    }

    Listener* topBar = nullptr;
    Listener* resultPanel = nullptr;
    Camera* camera = nullptr;
};

// --- Growth ------------------------------------------------------------------------------

struct GrowthPoint {
    double at;  // seconds after the controller started
    int people;
    int coin;
};

TEST_F(TestGeneratorTest, PeopleGrowEveryTwentySecondsToTheCapAndCoinsEveryFive) {
    makeController(0);
    // The times lie half a second to either side of a step. Coins gain 2 every 5 s, so 60.5 s
    // gives 200 + 12 * 2 = 224. People gain 5 every 20 s from 5 and stop at level 0's cap of 20
    // after 60 s.
    const GrowthPoint points[] = {
        {4.5, 5, 200},   {5.5, 5, 202},   {19.5, 5, 206},  {20.5, 10, 208},
        {39.5, 10, 214}, {40.5, 15, 216}, {60.5, 20, 224}, {100.5, 20, 240},
    };
    double now = 0;
    for (const GrowthPoint& p : points) {
        // The points hold times since the start while runFor takes a span, so the time already run
        // is subtracted.
        runFor(p.at - now);
        now = p.at;
        EXPECT_EQ(data().people, p.people) << "at " << p.at << " s";
        EXPECT_EQ(data().coin, p.coin) << "at " << p.at << " s";
    }
    // Each coin step and each people step refreshed the top bar: 20 + 3.
    EXPECT_EQ(topBar->refreshes, 23);
}

TEST_F(TestGeneratorTest, NothingGrowsWhilePaused) {
    makeController(0);
    runFor(10.5);
    ASSERT_EQ(data().coin, 204);
    // At time scale 0 runFor still runs the frames of 40 seconds, but no game time passes. The
    // 10.5 s before and the 10 s after add up to four coin steps and one people step.
    runtime->setTimeScale(0);
    runFor(40);
    EXPECT_EQ(data().coin, 204);
    EXPECT_EQ(data().people, 5);
    runtime->setTimeScale(1);
    runFor(10);  // 20.5 s of game time in all
    EXPECT_EQ(data().coin, 208);
    EXPECT_EQ(data().people, 10);
}

TEST_F(TestGeneratorTest, NothingGrowsBeforeTheBattleBeginsAndItBeginsOnce) {
    TestGenerator* controller = makeController(0, false, false);
    runFor(100);  // the start menu waits
    EXPECT_EQ(data().coin, 200);
    EXPECT_EQ(data().people, 5);
    EXPECT_EQ(controller->nTime, 0);
    EXPECT_EQ(topBar->clockStarts, 0);
    controller->gameObject()->sendMessage("startBattle");
    EXPECT_EQ(topBar->clockStarts, 1) << "the battle clock starts with the battle";
    runFor(5.5);
    EXPECT_EQ(data().coin, 202);
    controller->gameObject()->sendMessage("startBattle");  // a second start changes nothing
    runFor(15);                                            // 20.5 s into the battle
    EXPECT_EQ(data().coin, 208);
    // Ten people show that the count runs on from the first start. A restart at 5.5 s would have
    // left only 15 s, too short for a people step.
    EXPECT_EQ(data().people, 10);
    EXPECT_EQ(topBar->clockStarts, 1);
}

struct CapCase {
    int level;
    double seconds;
    int people;
};

TEST_F(TestGeneratorTest, CapFollowsTheLevelAndTheTestLevelUsesLevelZero) {
    const CapCase cases[] = {
        {0, 120.5, 20},
        {30, 560.5, 140},  // +5 every 20 s up to 140, reached at 540 s
        {-1, 120.5, 20},   // the test level has no entry of its own
    };
    for (const CapCase& c : cases) {
        // Each case needs a fresh record, or people would carry over from the level before.
        freshBattle();
        makeController(c.level);
        runFor(c.seconds);
        EXPECT_EQ(data().people, c.people) << "level " << c.level;
    }
}

TEST(BattleTables, LevelsWithoutAnEntryReadTheNearestOne) {
    // Levels outside the tables are held at the nearest end: -1 reads level 0, and 1000 gives the
    // same points as 60. Level 13 differs from both ends and so shows a plain lookup.
    EXPECT_EQ(maxPeopleFor(-1), maxPeopleFor(0));
    EXPECT_EQ(enemyBaseHpFor(-1), 230);
    EXPECT_EQ(maxPeopleFor(60), 160);
    EXPECT_EQ(enemyBaseHpFor(60), 28000);
    EXPECT_EQ(enemyBaseHpFor(1000), 28000);
    EXPECT_EQ(maxPeopleFor(13), 120);
    EXPECT_EQ(enemyBaseHpFor(13), 9500);
}

// --- Heroes ------------------------------------------------------------------------------

struct HeroCase {
    // Types 1111 and 1112 create the same heroes as 1 and 2 but charge nothing.
    int type;
    const char* templateName;
    const char* cloneName;
    int price;
};

TEST_F(TestGeneratorTest, CreateHeroClonesTagsNamesAndCharges) {
    TestGenerator* controller = makeController(2);
    runtime->frame();
    const HeroCase cases[] = {
        {1, "blademan", "new_blademan", 20},     {2, "pistolman", "new_pistolman", 40},
        {3, "bombman", "new_bombman", 100},      {4, "gunman", "new_gunman", 80},
        {5, "sawman", "new_sawman", 200},        {1111, "blademan", "new_blademan", 0},
        {1112, "pistolman", "new_pistolman", 0},
    };
    for (const HeroCase& c : cases) {
        // Prices are checked as differences because the coins carry on from case to case. The
        // first five heroes cost 440 against a start of 200, so the count goes below zero on the
        // way and no hero is refused.
        int coinBefore = data().coin;
        int refreshesBefore = topBar->refreshes;
        GameObject* hero = controller->createHero(c.type);
        ASSERT_NE(hero, nullptr) << c.type;
        EXPECT_EQ(hero->name(), c.cloneName);
        EXPECT_EQ(hero->tag(), "Player");
        EXPECT_EQ(data().coin, coinBefore - c.price) << c.type;
        EXPECT_EQ(topBar->refreshes, refreshesBefore + 1);
        EXPECT_EQ(hero->getComponent<Listener>()->startMoves, 1);
        // The order to move goes to the clone alone; a template that received it would wander off
        // and be cloned from there.
        EXPECT_EQ(GameObject::find(c.templateName)->getComponent<Listener>()->startMoves, 0);
        EXPECT_EQ(hero->parent(), nullptr);
        Vec3 at = hero->transform.position();
        EXPECT_FLOAT_EQ(at.x, -6.6f);
        EXPECT_LE(std::fabs(at.y), 0.05f);
    }
}

TEST_F(TestGeneratorTest, CreateHeroRefusesUnknownTypesAndMayOverspend) {
    TestGenerator* controller = makeController(0);
    runtime->frame();
    // These are the neighbours of the valid types, 1 to 5 and 1111 to 1112. A refusal must leave
    // the coins as they were.
    for (int type : {0, 6, -1, 1110, 1113}) {
        EXPECT_EQ(controller->createHero(type), nullptr) << type;
    }
    EXPECT_EQ(data().coin, 200);
    data().coin = 10;
    ASSERT_NE(controller->createHero(5), nullptr);  // affordability is the button's test
    EXPECT_EQ(data().coin, -190);
}

TEST_F(TestGeneratorTest, HeroesOfOneFrameGetTheirOwnOffsets) {
    TestGenerator* controller = makeController(0);
    runtime->frame();
    GameObject* a = controller->createHero(1);
    GameObject* b = controller->createHero(1);
    // The height is drawn for each hero. A value fixed for the whole frame would put both on the
    // same line.
    EXPECT_NE(a->transform.position().y, b->transform.position().y);
    EXPECT_LE(std::fabs(b->transform.position().y), 0.05f);
}

// --- Endings ------------------------------------------------------------------------------

struct EndingCase {
    const char* name;
    int level;
    int levelPassed;
    std::vector<const char*> messages;  // delivered to "GameMain" in this order
    int crystals;                       // added
    int levelPassedAfter;
    bool isWin;
    bool isFail;
    int resultRefreshes;
    int winSounds;
};

TEST_F(TestGeneratorTest, EndingsPayOnceAndTheFirstOneWins) {
    const EndingCase cases[] = {
        {"first win", 3, 3, {"gameWin"}, 3, 4, true, false, 1, 1},
        {"replayed level", 1, 4, {"gameWin"}, 1, 4, true, false, 1, 1},
        {"second win message", 3, 3, {"gameWin", "gameWin"}, 3, 4, true, false, 1, 1},
        {"defeat", 3, 3, {"gameFailed"}, 0, 3, false, true, 1, 0},
        {"defeat then win", 3, 3, {"gameFailed", "gameWin"}, 0, 3, false, true, 1, 0},
        {"win then defeat", 0, 0, {"gameWin", "gameFailed"}, 3, 1, true, false, 1, 1},
        {"defeat twice", 2, 5, {"gameFailed", "gameFailed"}, 0, 5, false, true, 1, 0},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This comes before the values below are set, because it renews the singletons and would
        // discard them.
        freshBattle();
        data().nCrystal = 7;
        data().levelPassed = c.levelPassed;
        TestGenerator* controller = makeController(c.level);
        runtime->frame();
        // No frame runs after the messages, so the save due at a frame's end is not carried out
        // and a later case can again expect the keys to be missing.
        for (const char* message : c.messages) controller->gameObject()->sendMessage(message);
        EXPECT_EQ(data().nCrystal, 7 + c.crystals);
        EXPECT_EQ(data().levelPassed, c.levelPassedAfter);
        EXPECT_EQ(data().isWin, c.isWin);
        EXPECT_EQ(data().isFail, c.isFail);
        EXPECT_TRUE(resultPanel->gameObject()->activeSelf());
        EXPECT_EQ(resultPanel->refreshes, c.resultRefreshes);
        EXPECT_EQ(sound->count("sfx WIN"), c.winSounds);
        // A win stores its crystals and the unlock; a defeat writes nothing.
        EXPECT_EQ(prefs().hasKey("cystalnum"), c.isWin);
        if (c.isWin) {
            EXPECT_EQ(prefs().getInt("cystalnum"), 7 + c.crystals);
        }
        // The unlock is stored only when it changes, so a replayed level writes crystals but no
        // levelPassed.
        EXPECT_EQ(prefs().hasKey("levelPassed"), c.levelPassedAfter != c.levelPassed);
        // The camera was built without a shake, so a component found here was added by the
        // controller.
        auto* shake = camera->gameObject()->getComponent<ShakePosition>();
        ASSERT_NE(shake, nullptr);
        EXPECT_TRUE(shake->running());
        EXPECT_FALSE(data().isLock);  // the enemy base bar locks, not the controller
    }
}

// Before, an ending stayed in memory until the scene changed: a game killed on the result screen
// lost the win, its crystals and its unlock.
TEST_F(TestGeneratorTest, AnEndingIsSavedAtTheEndOfItsFrame) {
    for (const char* ending : {"gameWin", "gameFailed"}) {
        SCOPED_TRACE(ending);
        // Both endings use the same folder, so the file saved by the win has to go before the
        // defeat is tried.
        std::filesystem::remove(folder / "prefs.json");
        freshBattle();
        data().nCrystal = 7;
        data().levelPassed = 3;
        TestGenerator* controller = makeController(3);
        runtime->frame();
        ASSERT_FALSE(std::filesystem::exists(folder / "prefs.json"));
        controller->gameObject()->sendMessage(ending);
        // The ending only asks for the save; the file appears when the frame ends.
        EXPECT_TRUE(prefs().saveRequested());
        runtime->frame();
        EXPECT_FALSE(prefs().saveRequested());
        ASSERT_TRUE(std::filesystem::exists(folder / "prefs.json"));
        // A second Prefs object reads the file itself, so values held only in memory cannot pass
        // the check. The win stores 7 + 3 = 10 crystals and level 4. The defeat also leaves a
        // file, but without either key, so the default of -1 comes back.
        Prefs disk;
        disk.open(folder.string());
        const bool won = std::string(ending) == "gameWin";
        EXPECT_EQ(disk.getInt("cystalnum", -1), won ? 10 : -1);
        EXPECT_EQ(disk.getInt("levelPassed", -1), won ? 4 : -1);
    }
}

// Before, 2147483647 crystals and a win gave -2147483646 crystals, and that was stored.
TEST_F(TestGeneratorTest, AWinNeverWrapsTheCrystalsOrTheUnlockedLevel) {
    struct Case {
        int crystals, crystalsAfter;
        int level, levelPassedAfter;
    };
    // Each case is a first win worth 3 crystals. From kMaxCount - 1 the sum would pass the limit
    // by 2, so it stops at kMaxCount, while INT_MAX stays as it is. From kMaxCount - 3 it lands
    // exactly on the limit, which shows that level 60 still pays the full 3 although levelPassed
    // stays at 60.
    const Case cases[] = {
        {INT_MAX, INT_MAX, 59, 60},
        {prefkey::kMaxCount - 1, prefkey::kMaxCount, 59, 60},
        {prefkey::kMaxCount, prefkey::kMaxCount, 3, 4},
        {prefkey::kMaxCount - 3, prefkey::kMaxCount, 60, 60},  // beyond the last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crystals);
        freshBattle();
        data().nCrystal = c.crystals;
        // Equal to the level played, so that the win counts as a first one and tries to unlock the
        // next.
        data().levelPassed = c.level;
        TestGenerator* controller = makeController(c.level);
        runtime->frame();
        controller->gameObject()->sendMessage("gameWin");
        EXPECT_EQ(data().nCrystal, c.crystalsAfter);
        EXPECT_EQ(data().levelPassed, c.levelPassedAfter);
    }
}

TEST_F(TestGeneratorTest, GrowthGoesOnAfterTheEnding) {
    TestGenerator* controller = makeController(0);
    runFor(0.5);
    controller->gameFailed();
    // 0.5 s before the defeat and 5.0 s after it make one coin step, so the ending neither stops
    // nor restarts the count.
    runFor(5.0);
    EXPECT_EQ(data().coin, 202);
}

// --- Start-up ----------------------------------------------------------------------------

struct ScreenCase {
    int width;
    int height;
    float size;
};

TEST_F(TestGeneratorTest, CameraFitsTheScreenShape) {
    // Size 4 is for screens narrower than the threshold and size 5 for the rest. 1024/768 is about
    // 1.333 and falls below it, while 1030/768, about 1.341, already gets 5.
    const ScreenCase cases[] = {
        {1024, 768, 4}, {1030, 768, 5},  // 1030/768 is the threshold itself
        {1280, 720, 5}, {800, 800, 4},  {2400, 1080, 5},
    };
    for (const ScreenCase& c : cases) {
        EXPECT_FLOAT_EQ(TestGenerator::cameraSizeFor(c.width, c.height), c.size)
            << c.width << "x" << c.height;
    }
    // The screen size is set before the controller starts, because the camera is fitted in its
    // first frame.
    Screen::setSize(1024, 768);
    makeController(0);
    runtime->frame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);
}

TEST_F(TestGeneratorTest, StartClimbsOneLevelKeepsItsPlaceAndRemembersTheBackground) {
    GameObject* outer = object("outer", {1, 0, 0});
    GameObject* inner = object("inner", {2, 0, 0}, outer);
    GameObject* bg = object("bg", {0, 3, 0});
    data().cLevel = 0;
    // The world position is 1 + 2 - 9.6 = -6.6. Moving up to outer must keep it, although the
    // local position then has to change to -7.6.
    GameObject* main = object("GameMain", {-9.6f, 0, 0}, inner);
    auto* controller = main->addComponent<TestGenerator>();
    runtime->frame();
    EXPECT_EQ(main->parent(), outer);
    EXPECT_FLOAT_EQ(main->transform.position().x, -6.6f);
    EXPECT_EQ(controller->panelTopBar.get(), topBar->gameObject());
    // The background is moved after the start, so resetPos can only bring it back to x = 0 from
    // the position remembered then.
    bg->transform.setPosition({4, 3, 0});
    controller->resetPos();
    EXPECT_FLOAT_EQ(bg->transform.position().x, 0.0f);
}

TEST_F(TestGeneratorTest, MusicFollowsTheScene) {
    struct MusicCase {
        const char* scene;
        const char* call;
    };
    const MusicCase cases[] = {{"Game", "music bgmusic forced"}, {"MainMenu", "music bgsound"}};
    for (const MusicCase& c : cases) {
        // The spy outlives the scene change, and the check below wants exactly one call, so
        // earlier calls are cleared.
        sound->calls.clear();
        runtime->registerScene(c.scene, [](Runtime& rt) {
            rt.createObject("GameMain")->addComponent<TestGenerator>();
        });
        runtime->loadSceneNow(c.scene);
        runtime->frame();
        EXPECT_EQ(sound->calls, std::vector<std::string>{c.call}) << c.scene;
    }
}

TEST_F(TestGeneratorTest, TestModePlaysLevelMinusOneAndDeploysEveryFourSeconds) {
    makeController(5, true);
    runFor(3.9);
    // The level passed in was 5; test mode has replaced it with the test level.
    EXPECT_EQ(data().cLevel, -1);
    EXPECT_EQ(heroesNamed("new_blademan") + heroesNamed("new_pistolman"), 0);
    runFor(12.2);  // 16.1 s: heroes at 4, 8, 12 and 16 s
    // Either hero may come at each step, so only the sum of both is fixed.
    int blades = heroesNamed("new_blademan");
    int pistols = heroesNamed("new_pistolman");
    EXPECT_EQ(blades + pistols, 4);
    // With three blademen and one pistolman, for example, 200 - 60 - 40 = 100 coins remain. Normal
    // growth would have added 6 by now, at 5, 10 and 15 s.
    EXPECT_EQ(data().coin, 200 - 20 * blades - 40 * pistols);  // paid, and no coin growth
    EXPECT_EQ(data().people, 5);
    EXPECT_EQ(topBar->clockStarts, 1) << "the test level still counts its time";
}

}  // namespace
}  // namespace hg
