/*
 * Tests how a battle ends from either side: the player's house, the enemy base's hit point bar,
 * and both joined to the real battle controller. The first two fixtures put a Listener on
 * "GameMain", so a defeat or a win shows up as a message count; the third puts a TestGenerator
 * there and checks the payment, the unlock and the lock that follow. Damage goes in through hurt,
 * and flags in the shared GameData carry the outcome between the parts. The level must be stored
 * before the frame that starts the objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/basement.hpp"
#include "battle/battle_fixture.hpp"
#include "battle/enemy_hp_bar.hpp"
#include "battle/level_generator.hpp"
#include "battle/test_generator.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

using test::Listener;

// A behaviour that waits disabled, like the house debris until the house falls.
class Dormant : public Cloneable<Dormant, Behaviour> {};

// --- The house -----------------------------------------------------------------------------

class BasementTest : public test::BattleTest {
protected:
    // The bar objects come before the house because makeHouse runs a frame. The house is never
    // handed the bar, so it has to find these objects by itself.
    void populate() override {
        controller = listener("GameMain");
        GameObject* container = object("househp");
        object("Text", {}, container)->addComponent<Text>();
        barFill = object("househppbr", {}, container)->addComponent<Image>();
        basement = makeHouse();
    }

    // Builds one more house and runs a frame to start it. Each call overwrites debris, so that
    // field points to the pieces of the latest house.
    Basement* makeHouse() {
        GameObject* house = object("basement", {-7.5f, 0, 0});
        house->setTag("Player");
        debris = object("housedestroy", {0.5f, 0, 0}, house)->addComponent<Dormant>();
        debris->setEnabled(false);
        auto* b = house->addComponent<Basement>();
        runtime->frame();
        return b;
    }

    Listener* controller = nullptr;
    Image* barFill = nullptr;
    Dormant* debris = nullptr;
    Basement* basement = nullptr;
};

struct HouseCase {
    std::vector<int> hits;
    int hp;
    bool falls;
};

TEST_F(BasementTest, FallsAtOneHitPointOrLess) {
    const HouseCase cases[] = {
        {{4998}, 2, false},       {{4999}, 1, true},       {{5000}, 0, true},
        {{2500, 2498}, 2, false}, {{2500, 2499}, 1, true}, {{0, 0}, 5000, false},
    };
    int fails = 0;
    // The controller is shared by the cases, so its defeat count is compared with a running total:
    // 1 after the second case, 2 after the third and 3 after the fifth.
    for (const HouseCase& c : cases) {
        Basement* house = makeHouse();
        for (int hit : c.hits) house->hurt(hit);
        EXPECT_EQ(house->hp, c.hp);
        EXPECT_EQ(house->fallen(), c.falls);
        fails += c.falls ? 1 : 0;
        EXPECT_EQ(controller->fails, fails);
        // The handle turns empty once the object is gone, so it can still be asked after the
        // frame, when a raw pointer might dangle.
        ObjectHandle handle(house->gameObject());
        runtime->frame();
        EXPECT_EQ(static_cast<bool>(handle), !c.falls);  // a fallen house is removed
        if (handle) runtime->destroy(handle.get());
        runtime->frame();
    }
}

TEST_F(BasementTest, HitShowsOnTheBarAndFlashes) {
    EXPECT_EQ(basement->hp, 5000);
    basement->hurt(1250);
    // 5000 - 1250 leaves 3750 points, and 3750 / 5000 = 0.75.
    EXPECT_FLOAT_EQ(barFill->fillAmount, 0.75f);
    EXPECT_EQ(basement->canWhite, 10);
    runFor(0.1);  // five physics steps
    // The flash counter drops by one per physics step, so 10 - 5 = 5. The empty hit that follows
    // must not set it back to 10.
    EXPECT_EQ(basement->canWhite, 5);
    basement->hurt(0);  // a hit of nothing is no hit
    EXPECT_EQ(basement->canWhite, 5);
    EXPECT_EQ(basement->hp, 3750);
}

TEST_F(BasementTest, LockedBattleSparesTheHouse) {
    data().isLock = true;
    basement->hurt(4999);
    EXPECT_EQ(basement->hp, 5000);
    EXPECT_EQ(controller->fails, 0);
}

TEST_F(BasementTest, FallBreaksTheHouseOnceAndReportsTheDefeat) {
    // Half speed beforehand makes the return to normal speed visible in the check below.
    runtime->setTimeScale(0.5f);
    basement->hurt(3000);
    // 3000 + 2000 takes exactly all 5000 points, so the house has already fallen when the third
    // hit arrives, and that hit must not report or explode again.
    basement->hurt(2000);
    basement->hurt(80);  // lands in the same frame, before the house is removed
    EXPECT_EQ(controller->fails, 1);
    EXPECT_EQ(sound->count("sfx explosion"), 1);
    EXPECT_FLOAT_EQ(runtime->timeScale(), 1.0f);
    EXPECT_FALSE(GameObject::find("househp"));
    GameObject* pieces = debris->gameObject();
    // The pieces have to leave the house, or they would be removed along with it. They began at x
    // = -7.5 + 0.5 = -7.0 and must end at the house's own x.
    EXPECT_EQ(pieces->parent(), nullptr);
    EXPECT_FLOAT_EQ(pieces->transform.position().x, -7.5f);
    EXPECT_TRUE(debris->enabled());
    runtime->frame();
    EXPECT_EQ(GameObject::find("basement"), nullptr);
    EXPECT_EQ(GameObject::find("housedestroy"), pieces);
}

// --- The enemy base bar --------------------------------------------------------------------

class EnemyHpBarTest : public test::BattleTest {
protected:
    // Starts a bar for the given level. The level is stored first because the bar takes its
    // starting points from it, and the frame makes those points ready for the caller.
    EnemyHpBar* makeBar(int level) {
        data().cLevel = level;
        controller = listener("GameMain");
        GameObject* barObject = object("enemyhppbr");
        fill = barObject->addComponent<Image>();
        caption = object("txtenemy")->addComponent<Text>();
        EnemyHpBar* bar = barObject->addComponent<EnemyHpBar>();
        bar->txtenemy = caption;
        runtime->frame();
        return bar;
    }

    // The tag makes this an enemy for the winning blow; the name is free.
    Listener* zombie(const std::string& name) {
        Listener* z = listener(name);
        z->gameObject()->setTag("enemy");
        return z;
    }

    Listener* controller = nullptr;
    Image* fill = nullptr;
    Text* caption = nullptr;
};

struct NameCase {
    const char* name;
    int damage;
};

TEST_F(EnemyHpBarTest, DamageByName) {
    EnemyHpBar* bar = makeBar(4);  // 5000 points
    // Only exact names score: without the new_ prefix, or with a clone suffix, a hit is worth 0.
    // The list adds up to 680, which leaves 4320 of 5000 points, so no win may be reported.
    const NameCase cases[] = {
        {"new_blademan", 20},        {"new_pistolman", 40}, {"new_bombman", 60}, {"new_gunman", 60},
        {"new_sawman", 200},         {"tank", 300},         {"blademan", 0},     {"", 0},
        {"new_blademan (Clone)", 0},
    };
    for (const NameCase& c : cases) {
        int before = bar->HP;
        bar->gameObject()->sendMessage("hurt", std::string(c.name));
        EXPECT_EQ(before - bar->HP, c.damage) << c.name;
    }
    EXPECT_FLOAT_EQ(fill->fillAmount, static_cast<float>(bar->HP) / 5000.0f);
    EXPECT_EQ(controller->wins, 0);
    EXPECT_EQ(caption->text, "enemy");  // no language tables here: the key shows as itself
}

TEST_F(EnemyHpBarTest, LevelZeroFallsToTheTwelfthBlademan) {
    EnemyHpBar* bar = makeBar(0);
    ASSERT_EQ(bar->OriginHP, 230);
    Listener* a = zombie("z1");
    Listener* b = zombie("z2");
    // 11 * 20 = 220 leaves 10 of 230 points. The twelfth hit takes the bar to -10, as the points
    // are not held at zero.
    for (int i = 0; i < 11; ++i) bar->hurt("new_blademan");
    EXPECT_EQ(bar->HP, 10);
    EXPECT_FLOAT_EQ(fill->fillAmount, 10.0f / 230.0f);
    EXPECT_FALSE(data().isWin);
    bar->hurt("new_blademan");
    EXPECT_TRUE(data().isWin);
    EXPECT_TRUE(data().isLock);
    // The win strikes each tagged enemy with a single hit of 10000.
    EXPECT_EQ(a->hurts, std::vector<int>{10000});
    EXPECT_EQ(b->hurts, std::vector<int>{10000});
    EXPECT_EQ(controller->wins, 1);
    // A name worth nothing takes no points but still runs the win test on the empty bar.
    bar->hurt("nobody");
    EXPECT_EQ(bar->HP, -10);
    EXPECT_EQ(controller->wins, 2);
}

TEST_F(EnemyHpBarTest, BarEmptiedExactlyIsAWin) {
    EnemyHpBar* bar = makeBar(1);  // 1000 points: five sawmen
    // 4 * 200 = 800 leaves 200 points and no win yet. The fifth hit brings the bar to 0, which
    // already counts as empty.
    for (int i = 0; i < 4; ++i) bar->hurt("new_sawman");
    EXPECT_EQ(controller->wins, 0);
    bar->hurt("new_sawman");
    EXPECT_EQ(bar->HP, 0);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
    EXPECT_EQ(controller->wins, 1);
    EXPECT_TRUE(data().isLock);
}

TEST_F(EnemyHpBarTest, TestLevelPlaysWithLevelZerosBar) {
    EnemyHpBar* bar = makeBar(-1);
    EXPECT_EQ(bar->OriginHP, 230);
    EXPECT_EQ(bar->HP, 230);
}

// --- Both bases with the battle controller --------------------------------------------------

class BattleEndTest : public test::BattleTest {
protected:
    // Joins the real controller, bar, house and wave generator, with the data written before the
    // frame that starts them. The house gets no debris and the bar no caption, so both must start
    // and end without them. One zombie template is enough for the single wave checked here.
    void build(int level, int levelPassed) {
        data().cLevel = level;
        data().levelPassed = levelPassed;
        data().nCrystal = 0;
        result = listener("PanelGameOver");
        main = object("GameMain", {-6.6f, 0, 0})->addComponent<TestGenerator>();
        main->panelGameOver = result->gameObject();
        GameObject* barObject = object("enemyhppbr");
        barObject->addComponent<Image>();
        bar = barObject->addComponent<EnemyHpBar>();
        object("househp");
        house = object("basement", {-7.5f, 0, 0})->addComponent<Basement>();
        GameObject* templates = object("templates", {0, -50, 0});
        object("zombie1", {}, templates)->addComponent<Listener>();
        generator = object("enemy", {7.5f, 0, 0})->addComponent<LevelGenerator>();
        runtime->frame();
    }

    // Hits until the bar itself has set isWin, so the loop also ends after a defeat, when the
    // controller pays nothing for the win.
    void breakEnemyBase() {
        while (!data().isWin) bar->hurt("new_sawman");
    }

    Listener* result = nullptr;
    TestGenerator* main = nullptr;
    EnemyHpBar* bar = nullptr;
    Basement* house = nullptr;
    LevelGenerator* generator = nullptr;
};

TEST_F(BattleEndTest, FirstWinPaysThreeCrystalsAndUnlocksOnce) {
    // Level and levelPassed are equal, which makes this a first win: 3 crystals, and levelPassed
    // goes from 1 to 2.
    build(1, 1);
    breakEnemyBase();
    EXPECT_EQ(data().nCrystal, 3);
    EXPECT_EQ(data().levelPassed, 2);
    bar->hurt("new_blademan");  // the win repeats on the empty bar
    bar->hurt("tank");
    EXPECT_EQ(data().nCrystal, 3);
    EXPECT_EQ(data().levelPassed, 2);
    EXPECT_EQ(result->refreshes, 1);
    EXPECT_EQ(sound->count("sfx WIN"), 1);
}

TEST_F(BattleEndTest, ReplayedLevelPaysOneCrystalAndUnlocksNothing) {
    build(1, 4);
    breakEnemyBase();
    EXPECT_EQ(data().nCrystal, 1);
    EXPECT_EQ(data().levelPassed, 4);
    EXPECT_EQ(prefs().getInt("cystalnum"), 1);
    // The key is left unwritten when the win unlocks nothing.
    EXPECT_FALSE(prefs().hasKey("levelPassed"));
}

TEST_F(BattleEndTest, WonBattleStaysLocked) {
    build(0, 0);
    runFor(5.1);
    ASSERT_EQ(GameObject::findObjectsWithTag("enemy").size(), 1u);
    // The Listener zombie only records the winning blow and stays in place, so a count still at
    // one means that the six ticks of the next 30 seconds added nothing.
    breakEnemyBase();
    runFor(30);
    EXPECT_EQ(GameObject::findObjectsWithTag("enemy").size(), 1u);  // no further waves
    house->hurt(5000);
    EXPECT_EQ(house->hp, 5000);
    EXPECT_FALSE(data().isFail);
}

TEST_F(BattleEndTest, DefeatPaysNothingAndBlocksTheLaterWin) {
    build(2, 2);
    // 4999 leaves one hit point, which is already a defeat.
    house->hurt(4999);
    EXPECT_TRUE(data().isFail);
    EXPECT_EQ(result->refreshes, 1);
    breakEnemyBase();  // the bar still locks the battle ...
    EXPECT_TRUE(data().isLock);
    EXPECT_EQ(data().nCrystal, 0);  // ... but the defeat came first
    EXPECT_EQ(data().levelPassed, 2);
    EXPECT_EQ(result->refreshes, 1);
    EXPECT_FALSE(prefs().hasKey("cystalnum"));
    EXPECT_EQ(sound->count("sfx WIN"), 0);
}

}  // namespace
}  // namespace hg
