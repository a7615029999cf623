/*
 * Ends a battle with a chosen outcome and checks the result screen: captions, bonus, tallies,
 * score and where its two buttons lead. SetUp() loads a battle, a test fills in the game data, and
 * endBattle() plays the controller's part and runs the frame in which the panel starts. The right
 * button sets the return code at once, but the fade needs settleFade() and the panel's removal a
 * frame before their effects can be checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "screens/panel_game_over.hpp"
#include "screens/screens_fixture.hpp"

namespace hg::test {
namespace {

class ResultScreenTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadBattle();
        frames(1);
    }
    // What the battle controller does at the end: the outcome, the panel, "refreshView".
    void endBattle(bool won, int cLevel, int levelPassed) {
        // Written before the message, since refreshView builds the screen from this record.
        data().cLevel = cLevel;
        data().levelPassed = levelPassed;
        data().isWin = won;
        data().isFail = !won;
        battle.gameOver->setActive(true);
        battle.gameOver->sendMessage("refreshView");
        frames(1);  // the panel starts: captions and speed
    }
};

struct OutcomeCase {
    const char* what;
    bool won;
    int cLevel, levelPassed;
    const char* title;
    const char* right;
    const char* bonus;
    int code;
    int cLevelAfter;
};

// A win on the highest unlocked level (cLevel equal to levelPassed) shows x3, a win below it x1, a
// defeat x0. Winning moves on one level, 4 to 5, except from 59, which goes back to 0 with code
// -1.
const OutcomeCase outcomeCases[] = {
    {"defeat", false, 4, 4, "missionFail", "btnRetry", "x0", 3, 4},
    {"first victory", true, 4, 4, "missionAcc", "btnContinue", "x3", 3, 5},
    {"replayed victory", true, 2, 4, "missionAcc", "btnContinue", "x1", 3, 3},
    {"victory on the last level", true, 59, 59, "missionAcc", "btnMainMenu", "x3", -1, 0},
    {"defeat on the last level", false, 59, 59, "missionFail", "btnRetry", "x0", 3, 59},
};

TEST_F(ResultScreenTest, OutcomeCaptionsBonusAndTheRightButton) {
    for (const OutcomeCase& c : outcomeCases) {
        // The click destroys the panel and changes the code and, after a win, the level, so the
        // next row needs a new run and battle.
        freshRun();
        loadBattle();
        frames(1);
        endBattle(c.won, c.cLevel, c.levelPassed);
        EXPECT_EQ(textOf("PanelGameOver/txt_title"), c.title) << c.what;
        EXPECT_EQ(textOf("PanelGameOver/btnright"), c.right) << c.what;
        EXPECT_EQ(textOf("PanelGameOver/btnleft"), "upgradeHero") << c.what;
        EXPECT_EQ(textOf("PanelGameOver/txt_bonusNum"), c.bonus) << c.what;
        ASSERT_TRUE(click("PanelGameOver/btnright")) << c.what;
        EXPECT_EQ(PanelFade::returnType, c.code) << c.what;
        EXPECT_EQ(data().cLevel, c.cLevelAfter) << c.what;
        frames(1);
        EXPECT_EQ(obj("PanelGameOver"), nullptr) << c.what << ": destroyed after its first click";
    }
}

TEST_F(ResultScreenTest, TalliesAndTheTotalScoreReplaceTheBestScore) {
    data().bestScore = 500;
    data().timeelaspe = 75;
    // Builds and kills are shown as tallies but left out of the score, which is 40 + 0 - 75.
    data().heroBuild = 12;
    data().enemyKilled = 31;
    data().unitScore = 40;
    data().otherScore = 0;
    endBattle(false, 1, 1);
    EXPECT_EQ(textOf("PanelGameOver/txt_timeusedNum"), "75s");
    EXPECT_EQ(textOf("PanelGameOver/txt_totalbuildNum"), "12");
    EXPECT_EQ(textOf("PanelGameOver/txt_totalkilledNum"), "31");
    EXPECT_EQ(textOf("PanelGameOver/txt_unitscoreNum"), "40");
    EXPECT_EQ(textOf("PanelGameOver/txt_totalscoreNum"), "0");  // 40 - 75 shows as 0
    EXPECT_EQ(data().bestScore, 0);                             // replaced, not compared
    const char* const captions[][2] = {
        {"txt_totalbuild", "totalBuild"},   {"txt_timeused", "timeUsed"},
        {"txt_totalkilled", "totalKilled"}, {"txt_unitscore", "unitScore"},
        {"txt_totalscore", "totalScore"},   {"txt_bonus", "bonus"},
    };
    for (const auto& c : captions)
        EXPECT_EQ(textOf(std::string("PanelGameOver/") + c[0]), c[1]) << c[0];
}

TEST_F(ResultScreenTest, TheScoreWrapsLikeThirtyTwoBitArithmetic) {
    // The arguments are unit score, other score and time used, the last subtracted: 300 + 1500 -
    // 90 is 1710. Adding 1 to INT_MAX as plain int is undefined in C++, so the sum must not rely
    // on it.
    EXPECT_EQ(PanelGameOver::totalScore(INT_MAX, 1, 0), INT_MIN);
    EXPECT_EQ(PanelGameOver::totalScore(INT_MIN, 0, 1), INT_MAX);
    EXPECT_EQ(PanelGameOver::totalScore(300, 1500, 90), 1710);
}

TEST_F(ResultScreenTest, TheShownTotalIsTheScoreButNeverBelow0) {
    const int cases[][2] = {{1710, 1710}, {1, 1}, {0, 0}, {-35, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) EXPECT_EQ(PanelGameOver::shownTotal(c[0]), c[1]) << c[0];
    data().bestScore = 500;
    data().timeelaspe = 10;
    // 25 - 10 is 15, which replaces the 500 even though it is lower.
    data().unitScore = 25;
    endBattle(true, 1, 1);
    EXPECT_EQ(textOf("PanelGameOver/txt_totalscoreNum"), "15");
    EXPECT_EQ(data().bestScore, 15);
}

TEST_F(ResultScreenTest, TheScreenRunsAtNormalSpeedAndKeepsTheSpeedInForce) {
    Time::setTimeScale(2.0f);
    endBattle(true, 0, 0);
    // The 2 that was in force is kept in the record while the screen runs at 1, so there is a
    // speed to return to.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(data().timeScale, 2.0f);
}

TEST_F(ResultScreenTest, TheLeftButtonHandsOverToTheUpgradeScreen) {
    data().nCrystal = 7;
    endBattle(true, 3, 4);
    ASSERT_TRUE(click("PanelGameOver/btnleft"));
    EXPECT_TRUE(active("PanelUpgrade"));
    EXPECT_EQ(textOf("PanelUpgrade/coinTab"), "x 7");
    EXPECT_EQ(data().cLevel, 3);
    // No code and no second build: this button opens the upgrade screen inside the running battle
    // scene.
    EXPECT_EQ(PanelFade::returnType, PanelFade::kNoReturn);
    frames(1);
    EXPECT_EQ(obj("PanelGameOver"), nullptr);
    EXPECT_EQ(runtime->activeSceneName(), "Game");
    EXPECT_EQ(battleBuilds, 1);
}

TEST_F(ResultScreenTest, RetryReloadsTheBattleStraightIntoTheSameLevel) {
    // Level 6 with 8 unlocked, so reloading the highest level instead of the same one would show.
    endBattle(false, 6, 8);
    ASSERT_TRUE(click("PanelGameOver/btnright"));
    settleFade();
    EXPECT_EQ(battleBuilds, 2);
    EXPECT_EQ(data().cLevel, 6);
    EXPECT_FALSE(data().isFail);  // the fade reset the record at full black
}

}  // namespace
}  // namespace hg::test
