/*
 * Exercises the deploy buttons through simulated clicks, checking the battle data, the button's
 * mask and image, and the recorders that stand in for the panels. A physics step sets the image's
 * alpha and runs the cool-down mask down, and a press then acts on that state, so a test usually
 * sets the data, takes a step and presses. The case tables hold cool-down lengths, prices, heroes
 * and unlock levels, and their loops call freshBattle first for each case. A true result from
 * press does not mean that something was deployed: presses on locked buttons return true as well.
 */
#include "support/icon_hero.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "support/deploy_table.hpp"
#include "support/support_fixture.hpp"

namespace hg {
namespace {

using test::Listener;

class IconHeroTest : public test::SupportTest {
protected:
    // A button at a level where it works, with plenty to pay with, after its first step.
    IconHero* readyButton(const std::string& name) {
        // Level 3 is the highest unlock level in lockCases, and 5000 exceeds the dearest prices
        // tested, 200 coins and 2000 rage, so neither lock nor price stops the button.
        data().cLevel = 3;
        data().coin = 5000;
        data().rage = 5000;
        IconHero* b = button(name);
        steps(1);
        return b;
    }
};

// --- Cool-downs ------------------------------------------------------------------------------

struct CoolCase {
    const char* name;
    int steps;  // physics steps from a fill of 1 to exactly 0
};
const CoolCase coolCases[] = {
    {"h1", 51},   {"h2", 101},  {"h3", 501},  {"h4", 401},      {"h5", 2000},
    {"s1", 2201}, {"s2", 2101}, {"s3", 1800}, {"superBox", 51},
};

TEST_F(IconHeroTest, EveryButtonStartsReadyAndCoolsDownForItsNumberOfSteps) {
    for (const CoolCase& c : coolCases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        IconHero* b = readyButton(c.name);
        EXPECT_EQ(fill(b), 0.0f);
        if (std::string(c.name) == "superBox") {
            b->maskImage->fillAmount = 1.0f;  // the super support panel starts it on a used box
        } else {
            ASSERT_TRUE(press(b));
            ASSERT_EQ(fill(b), 1.0f) << "the press starts the cool-down";
        }
        // For h1 this runs 50 of its 51 steps, where the fill must still be above 0; the single
        // step below must bring it to exactly 0. Checking both sides pins the count, so one step
        // more or less fails.
        steps(c.steps - 1);
        EXPECT_GT(fill(b), 0.0f) << "still cooling one step before the end";
        steps(1);
        EXPECT_EQ(fill(b), 0.0f);
    }
}

TEST_F(IconHeroTest, MasksStandStillWhilePausedAndNamesOutsideTheTableKeepCooltimeOne) {
    IconHero* h1 = readyButton("h1");
    IconHero* other = button("h9");
    steps(1);
    EXPECT_EQ(other->cooltime, 1.0f);
    ASSERT_TRUE(press(h1));
    // At time scale 0 frames go by without game time, so 30 frames of 1/60 s, half a second in
    // all, must leave the mask at 1.
    runtime->setTimeScale(0);
    for (int i = 0; i < 30; ++i) runtime->frame(1.0f / 60.0f);
    EXPECT_EQ(fill(h1), 1.0f);
    int refreshes = topBar->refreshes;
    press(other);
    EXPECT_EQ(topBar->refreshes, refreshes + 1) << "an unknown button only refreshes the top bar";
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

// --- Affordability ---------------------------------------------------------------------------

struct AffordCase {
    const char* name;
    int coin;
    int rage;
    float alpha;
};
// Each price is tried at the exact amount and one below: 20 coins cover h1, 19 do not. The 9999
// entries show that h1 ignores rage and s1 ignores coins.
const AffordCase affordCases[] = {
    {"h1", 20, 0, 1.0f},   {"h1", 19, 9999, 0.5f}, {"h2", 40, 0, 1.0f},   {"h2", 39, 0, 0.5f},
    {"h3", 100, 0, 1.0f},  {"h3", 99, 0, 0.5f},    {"h4", 80, 0, 1.0f},   {"h4", 79, 0, 0.5f},
    {"h5", 200, 0, 1.0f},  {"h5", 199, 0, 0.5f},   {"s1", 0, 1500, 1.0f}, {"s1", 9999, 1499, 0.5f},
    {"s2", 0, 2000, 1.0f}, {"s2", 0, 1999, 0.5f},  {"s3", 0, 1000, 1.0f}, {"s3", 0, 999, 0.5f},
};

TEST_F(IconHeroTest, TheImageIsOpaqueExactlyWhenThePriceIsCovered) {
    for (const AffordCase& c : affordCases) {
        SCOPED_TRACE(std::string(c.name) + " coin " + std::to_string(c.coin) + " rage " +
                     std::to_string(c.rage));
        freshBattle();
        IconHero* b = button(c.name);
        data().coin = c.coin;
        data().rage = c.rage;
        steps(1);
        EXPECT_EQ(alpha(b), c.alpha);
    }
}

TEST_F(IconHeroTest, TheSuperBoxImageIsLeftAsTheSceneColoursIt) {
    IconHero* box = button("superBox");
    // Set before the button's first step, so a colour written at its start or in the three steps
    // would show up as a difference.
    box->gameObject()->getComponent<Image>()->color = Color{0.2f, 0.4f, 0.6f, 0.7f};
    data().coin = 0;
    steps(3);
    EXPECT_EQ(box->img->color, (Color{0.2f, 0.4f, 0.6f, 0.7f}));
}

// --- Hero presses ----------------------------------------------------------------------------

struct HeroCase {
    const char* name;
    const char* clone;
    int price;
    int score;
};
// The score is five times the price in each row, for example 100 for h1 at 20 coins. The clone is
// named after its hero template with new_ in front.
const HeroCase heroCases[] = {
    {"h1", "new_blademan", 20, 100}, {"h2", "new_pistolman", 40, 200},
    {"h3", "new_bombman", 100, 500}, {"h4", "new_gunman", 80, 400},
    {"h5", "new_sawman", 200, 1000},
};

TEST_F(IconHeroTest, AHeroPressDeploysPaysCountsScoresAndRefreshesTheTopBar) {
    for (const HeroCase& c : heroCases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        IconHero* b = readyButton(c.name);
        int refreshes = topBar->refreshes;
        ASSERT_TRUE(press(b));
        EXPECT_EQ(data().coin, 5000 - c.price);
        EXPECT_EQ(data().nPeople, 1);
        EXPECT_EQ(data().heroBuild, 1);
        EXPECT_EQ(data().unitScore, c.score);
        EXPECT_EQ(data().otherScore, 0);
        EXPECT_EQ(data().rage, 5000);
        EXPECT_EQ(fill(b), 1.0f);
        ASSERT_EQ(heroesNamed(c.clone), 1);
        EXPECT_EQ(heroes(c.clone)[0]->getComponent<Listener>()->startMoves, 1);
        // createHero refreshes once, the button once more.
        EXPECT_EQ(topBar->refreshes, refreshes + 2);
        EXPECT_EQ(log::errorCount(), 0);
    }
}

TEST_F(IconHeroTest, APressAtThePeopleLimitOnlyShowsTheLimitTip) {
    IconHero* b = readyButton("h2");
    // Filling the count up to the limit, 5 in this battle, makes the next press one too many
    // although the button is ready and paid for.
    data().nPeople = data().people;
    int refreshes = topBar->refreshes;
    ASSERT_TRUE(press(b));
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_EQ(tip->tips, std::vector<std::string>{"PeopleReachLimit"});
    EXPECT_EQ(data().coin, 5000);
    EXPECT_EQ(data().nPeople, 5);
    EXPECT_EQ(data().heroBuild, 0);
    EXPECT_EQ(data().unitScore, 0);
    EXPECT_EQ(fill(b), 0.0f);
    EXPECT_EQ(heroesNamed("new_pistolman"), 0);
    EXPECT_EQ(topBar->refreshes, refreshes);
}

TEST_F(IconHeroTest, PressesDuringTheCoolDownOrWithoutThePriceDoNothing) {
    IconHero* b = readyButton("h1");
    ASSERT_TRUE(press(b));
    // Ten steps here and 41 below make up h1's 51, so the first repeat press falls into the
    // cool-down and the mask is empty by the later one.
    steps(10);
    press(b);
    EXPECT_EQ(heroesNamed("new_blademan"), 1) << "cooling down";
    steps(41);
    ASSERT_EQ(fill(b), 0.0f);
    data().coin = 19;
    steps(1);
    press(b);
    EXPECT_EQ(heroesNamed("new_blademan"), 1) << "greyed";
    EXPECT_EQ(data().coin, 19);
    EXPECT_TRUE(tip->tips.empty());
}

// The alpha is the last physics step's: both buttons were opaque, so both deploy.
TEST_F(IconHeroTest, TwoHeroPressesBetweenStepsBothDeployAndCoinsCanGoBelowZero) {
    IconHero* h1 = button("h1");
    IconHero* h2 = button("h2");
    // 40 coins cover h1 at 20 or h2 at 40 but not both. The first press leaves 0 and the second
    // takes 20 more, giving -20, because no step comes between them to grey h1.
    data().coin = 40;
    steps(1);
    ASSERT_TRUE(press(h2));
    ASSERT_TRUE(press(h1));
    EXPECT_EQ(data().coin, -20);
    EXPECT_EQ(data().nPeople, 2);
    steps(1);
    EXPECT_EQ(alpha(h1), 0.5f);
    EXPECT_EQ(alpha(h2), 0.5f);
}

// Counting a hero that was never made would hold a people slot for the rest of the battle.
TEST_F(IconHeroTest, WithoutABattleControllerAHeroPressCountsNothing) {
    runtime->destroy(GameObject::find("GameMain"));
    steps(1);
    IconHero* b = readyButton("h1");
    ASSERT_TRUE(press(b));
    EXPECT_EQ(data().nPeople, 0);
    EXPECT_EQ(data().heroBuild, 0);
    EXPECT_EQ(data().unitScore, 0);
    EXPECT_EQ(data().coin, 5000);
}

// --- Locks -----------------------------------------------------------------------------------

// The tip names the level, numbered as the level grid numbers it, from which the button works.
struct LockCase {
    const char* name;
    int level;
    int tip;
};
// Each button is tried at level 0, and h4, s2, h5 and s3 also at the last level before they open:
// h5 at level 2 still shows tip 3.
const LockCase lockCases[] = {
    {"h3", 0, 1}, {"s1", 0, 1}, {"superBox", 0, 1}, {"h4", 0, 2}, {"s2", 0, 2}, {"h5", 0, 3},
    {"s3", 0, 3}, {"h4", 1, 2}, {"s2", 1, 2},       {"h5", 2, 3}, {"s3", 2, 3},
};

TEST_F(IconHeroTest, ALockedButtonShowsItsUnlockTipAndChangesNothing) {
    for (const LockCase& c : lockCases) {
        SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(c.level));
        freshBattle();
        IconHero* b = readyButton(c.name);
        data().cLevel = c.level;
        b->maskImage->fillAmount = 0.5f;  // even while cooling down
        data().coin = 0;                  // and unaffordable
        data().rage = 0;
        steps(1);
        int refreshes = topBar->refreshes;
        ASSERT_TRUE(press(b));
        EXPECT_TRUE(tip->gameObject()->activeSelf());
        // Exactly one tip, the lock's, shows that the lock is checked ahead of the cool-down and
        // the price, both of which stop a press silently.
        EXPECT_EQ(tip->tips, std::vector<std::string>{"notUnlocked " + std::to_string(c.tip)});
        EXPECT_EQ(topBar->refreshes, refreshes) << "a locked press does not refresh the top bar";
        EXPECT_EQ(data().otherScore, 0);
        EXPECT_EQ(data().nPeople, 0);
        EXPECT_EQ(runtime->timeScale(), 1.0f);
        EXPECT_FALSE(supportPanel->gameObject()->activeSelf());
    }
}

TEST_F(IconHeroTest, AtTheLevelItsTipNamesALockedButtonWorks) {
    for (const LockCase& c : lockCases) {
        SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(c.tip));
        freshBattle();
        IconHero* b = readyButton(c.name);
        // The tip's number is itself the first cLevel that works: h4 shows tip 2 at levels 0 and 1
        // and opens at 2.
        data().cLevel = c.tip;
        data().coin = 5000;
        data().rage = 5000;
        steps(1);
        ASSERT_TRUE(press(b));
        EXPECT_TRUE(tip->tips.empty());
    }
}

// Not even at the test level -1, which lies below every unlock level.
TEST_F(IconHeroTest, TheFirstTwoHeroesAreNeverLocked) {
    for (int level : {-1, 0}) {
        for (const char* name : {"h1", "h2"}) {
            SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level));
            freshBattle();
            // Set before the button exists, and without readyButton, which would raise the level
            // to 3. The coin is whatever freshBattle leaves, which must cover h2's 40.
            data().cLevel = level;
            IconHero* b = button(name);
            steps(1);
            ASSERT_TRUE(press(b));
            EXPECT_EQ(data().heroBuild, 1);
            EXPECT_TRUE(tip->tips.empty());
            EXPECT_FALSE(tip->gameObject()->activeSelf());
        }
    }
}

TEST_F(IconHeroTest, TheTestLevelKeepsTheOtherButtonsLocked) {
    for (const char* name : {"h3", "s1", "superBox"}) {
        SCOPED_TRACE(name);
        freshBattle();
        IconHero* b = readyButton(name);
        // No step follows the change, so the press itself must read the level.
        data().cLevel = -1;
        ASSERT_TRUE(press(b));
        EXPECT_EQ(tip->tips, std::vector<std::string>{"notUnlocked 1"});
    }
}

// The tips and the super support panel are required receivers: a panel that cannot show them
// is a broken scene, and it is reported rather than silently swallowed.
TEST_F(IconHeroTest, PanelsWithoutTheirHandlersAreReported) {
    struct Case {
        const char* name;
        int level;
        int nPeople;
    };
    // Each case takes another way to a panel: a locked button, the people limit of 5, and the
    // super box opening its support panel.
    const Case cases[] = {{"h3", 0, 0}, {"h1", 3, 5}, {"superBox", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        IconHero* b = readyButton(c.name);
        GameObject* mute = object("mutePanel");
        mute->setActive(false);
        // The button helper never sets these fields, so the component finds the real panels
        // itself; the mute one replaces them after its first step.
        b->panelTip = mute;
        b->PanelConfirmSupport = mute;
        data().cLevel = c.level;
        data().nPeople = c.nPeople;
        log::resetCounts();
        ASSERT_TRUE(press(b));
        EXPECT_TRUE(mute->activeSelf());
        EXPECT_EQ(log::errorCount(), 1);
    }
}

}  // namespace
}  // namespace hg
