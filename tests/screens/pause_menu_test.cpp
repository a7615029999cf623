#include <gtest/gtest.h>

#include <string>

#include "screens/screens_fixture.hpp"

namespace hg::test {
namespace {

class PauseMenuTest : public ScreensTest {
protected:
    // A battle at level 5 running at double speed, paused by the top bar's menu button.
    void pauseBattle() {
        loadBattle();
        frames(1);
        data().cLevel = 5;
        data().coin = 999;
        Time::setTimeScale(2.0f);
        ASSERT_TRUE(click("PanelTopBar/mainbg/btnGameMenu"));
        ASSERT_TRUE(active("PanelGameMenu"));
        ASSERT_EQ(Time::timeScale(), 0.0f);
        ASSERT_EQ(data().timeScale, 2.0f);
        frames(1);  // the menu starts and sets its captions
    }
};

TEST_F(PauseMenuTest, CaptionsComeFromTheirKeys) {
    pauseBattle();
    const char* const cases[][2] = {
        {"PanelGameMenu/btnResume", "btnResume"},  {"PanelGameMenu/btnRetry", "btnRestart"},
        {"PanelGameMenu/btnTitle", "btnMainMenu"}, {"PanelGameMenu/btnTutorial", "btnTutorial"},
        {"PanelGameMenu/btnLevel", "btnLevel"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(c[0]), c[1]) << c[0];
}

struct MenuCase {
    const char* button;
    int returnType;  // PanelFade::kNoReturn: no fade asked for
    float speed;     // time scale right after the click
    int cLevel;
    int coin;  // 200: the battle record was reset
};

const MenuCase menuCases[] = {
    {"btnResume", PanelFade::kNoReturn, 2.0f, 5, 999},
    {"btnRetry", 3, 1.0f, 5, 200},
    {"btnTitle", -1, 1.0f, 0, 200},
    {"btnLevel", PanelFade::kNoReturn, 0.0f, 5, 999},  // the grid opens over the paused battle
};

TEST_F(PauseMenuTest, EachButtonRestoresTheRightSpeedAndLeadsOn) {
    for (const MenuCase& c : menuCases) {
        freshRun();
        pauseBattle();
        ASSERT_TRUE(click(std::string("PanelGameMenu/") + c.button)) << c.button;
        EXPECT_FALSE(active("PanelGameMenu")) << c.button;
        EXPECT_EQ(PanelFade::returnType, c.returnType) << c.button;
        EXPECT_EQ(Time::timeScale(), c.speed) << c.button;
        EXPECT_EQ(data().cLevel, c.cLevel) << c.button;
        EXPECT_EQ(data().coin, c.coin) << c.button;
    }
}

TEST_F(PauseMenuTest, TheTitleButtonReloadsTheBattleSceneToItsStartMenu) {
    pauseBattle();
    ASSERT_TRUE(click("PanelGameMenu/btnTitle"));
    EXPECT_EQ(battleBuilds, 1);
    settleFade();
    frames(2);  // code -1 loads in the background, a frame later
    EXPECT_EQ(battleBuilds, 2);
    EXPECT_EQ(runtime->activeSceneName(), "Game");
    EXPECT_EQ(PanelFade::returnType, -1);  // the start menu shows for any code but 3
    EXPECT_EQ(data().cLevel, 0);
}

TEST_F(PauseMenuTest, TheLevelButtonOpensTheGridOverThePausedBattle) {
    pauseBattle();
    ASSERT_TRUE(click("PanelGameMenu/btnLevel"));
    EXPECT_TRUE(active("LevelPanel"));
    settleFade();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(battleBuilds, 1);
    ASSERT_TRUE(click("LevelPanel/btnClose"));
    EXPECT_FALSE(active("LevelPanel"));
    EXPECT_TRUE(active("PanelGameMenu"));
    EXPECT_EQ(data().coin, 999);
    ASSERT_TRUE(click("PanelGameMenu/btnLevel"));
    ASSERT_TRUE(click("LevelPanel/0"));
    settleFade();
    EXPECT_EQ(battleBuilds, 2);
    EXPECT_EQ(PanelFade::returnType, 3);
}

TEST_F(PauseMenuTest, TheTutorialKeepsTheGamePausedUntilPlayRestoresTheStoredSpeed) {
    pauseBattle();
    ASSERT_TRUE(click("PanelGameMenu/btnTutorial"));
    EXPECT_FALSE(active("PanelGameMenu"));
    EXPECT_TRUE(active("PanelTutorial"));
    frames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(data().timeScale,
              2.0f);  // the tutorial found the game paused: the stored speed stays
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click("PanelTutorial/btnNext"));
    ASSERT_TRUE(click("PanelTutorial/btnPlay"));
    EXPECT_FALSE(active("PanelTutorial"));
    EXPECT_EQ(Time::timeScale(), 2.0f);
}

}  // namespace
}  // namespace hg::test
