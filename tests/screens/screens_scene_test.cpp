/*
 * Checks what the panel builders leave in the two scenes: the names of the controls, which panels
 * start hidden, and which objects the panels' reference fields point to. Each test loads a scene
 * and then finds objects by path or takes them from the BattlePanels and TitlePanels the builders
 * returned. No test steps a frame, so what is checked is the state right after loading.
 */
#include "screens/screens_scene.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/test_generator.hpp"
#include "screens/panel_game_menu.hpp"
#include "screens/panel_main.hpp"
#include "screens/panel_start_menu.hpp"
#include "screens/screens_fixture.hpp"

namespace hg::test {
namespace {

// The names scripts, keyboard shortcuts and the panels' own handlers find the controls by.
const char* const battleControls[] = {
    "PanelGameMenu/btnResume",   "PanelGameMenu/btnRetry",
    "PanelGameMenu/btnTitle",    "PanelGameMenu/btnLevel",
    "PanelGameMenu/btnTutorial", "PanelGameOver/btnleft",
    "PanelGameOver/btnright",    "PanelUpgrade/btnPageLeft",
    "PanelUpgrade/btnPageRight", "PanelUpgrade/btnContinue",
    "PanelUpgrade/btnClose",     "PanelUpgrade/btnTitle",
    "PanelUpgrade/btnFreeExp",   "PanelUpgrade/coinTab",
    "PanelUpGradeTip/btnClose",  "PanelConfirmSupport/btnYes",
    "PanelConfirmSupport/btnNo", "PanelConfirmSupport/btnBuy",
    "PanelWatchVideo/btnYes",    "PanelWatchVideo/btnNo",
    "PanelWatchVideo/btnOK",     "PanelTutorial/btnNext",
    "PanelTutorial/btnPrev",     "PanelTutorial/btnPlay",
    "LevelPanel/TipsLevel",      "PanelTip",
};
// Controls that start hidden, such as PanelBuy/btnBuy, belong here too: obj() also finds inactive
// objects, and the test asks only that they exist.
const char* const titleControls[] = {
    "PanelMain/btnStart",   "PanelMain/btnMore", "PanelMain/btnReview",   "PanelMain/btnShop",
    "PanelMain/btnGC",      "PanelMain/btnQuit", "PanelMain/ToggleMusic", "PanelMain/ToggleSfx",
    "PanelExit/btnYes",     "PanelExit/btnNo",   "PanelBuy/btnOK",        "PanelBuy/btnBuy",
    "LevelPanel/TipsLevel",
};

class ScreensSceneTest : public ScreensTest {};

TEST_F(ScreensSceneTest, EveryControlCarriesTheNameItsHandlerDispatchesOn) {
    loadBattle();
    for (const char* path : battleControls) EXPECT_NE(obj(path), nullptr) << path;
    // obj() searches at any depth, so the row is found with it but its button with child(), which
    // looks only at direct children. The ASSERTs stop the test before a null row is used.
    for (int row = 0; row < 3; ++row) {
        GameObject* sel = obj("PanelUpgrade/sel" + std::to_string(row));
        ASSERT_NE(sel, nullptr);
        ASSERT_NE(sel->child("btnPlus"), nullptr) << "a plus button is a direct child of its row";
        // One star per level above 0: level L lights crystal1..crystalL, level 0 none.
        EXPECT_EQ(sel->child("lights")->child("crystal0"), nullptr);
        // With crystal0 ruled out above, the stars run from crystal1 to crystal6, one for each
        // level a row can show.
        for (int k = 1; k <= 6; ++k)
            EXPECT_NE(sel->child("lights")->child("crystal" + std::to_string(k)), nullptr);
    }
    for (const char* page : {"blademanUI", "pistolmanUI", "bombmanUI", "gunmanUI", "sawmanUI"}) {
        EXPECT_NE(obj(std::string("PanelUpgrade/") + page), nullptr) << page;
    }
    loadTitle();
    for (const char* path : titleControls) EXPECT_NE(obj(path), nullptr) << path;
}

TEST_F(ScreensSceneTest, EveryPanelStartsHiddenButTheTitleMenu) {
    loadBattle();
    for (const char* panel : {"PanelGameMenu", "PanelGameOver", "PanelUpgrade", "PanelWatchVideo",
                              "PanelConfirmSupport", "PanelTutorial", "LevelPanel", "PanelTip"}) {
        // active() is also false for an object that does not exist, so without this check a
        // misspelt name would pass as a hidden panel.
        ASSERT_NE(obj(panel), nullptr) << panel;
        EXPECT_FALSE(active(panel)) << panel;
    }
    loadTitle();
    EXPECT_TRUE(active("PanelMain"));
    // That these three exist is covered by titleControls, which has a control under each of them.
    for (const char* panel : {"PanelBuy", "PanelExit", "LevelPanel"})
        EXPECT_FALSE(active(panel)) << panel;
}

// A battle scene with the objects the builder binds to, left inactive so that none starts.
TEST_F(ScreensSceneTest, TheBattlePanelsAreBoundToWhatTheSceneHolds) {
    // Filled in by the scene builder below, which captures them by reference; they are null until
    // loadBattle() has run it.
    TestGenerator* controller = nullptr;
    PanelStartMenu* startMenu = nullptr;
    // Takes the place of the "Game" scene registered in SetUp(), so it has to come before
    // loadBattle().
    runtime->registerScene("Game", [&](Runtime& rt) {
        GameObject* gameMain = rt.createObject("GameMain");
        controller = gameMain->addComponent<TestGenerator>();
        gameMain->setActive(false);
        GameObject* start = rt.createObject("PanelStartMenu");
        startMenu = start->addComponent<PanelStartMenu>();
        start->setActive(false);
        // Comes last because the panel builder binds to objects it finds in the scene; a GameMain
        // or start menu created after it would stay unbound.
        buildBattleScene(rt);
    });
    loadBattle();
    PanelFade* fade = obj("PanelFade")->getComponent<PanelFade>();
    EXPECT_EQ(fade->LevelPanel.get(), battle.levelPanel);
    EXPECT_EQ(obj("PanelTopBar")->getComponent<PanelTopBar>()->panelGameMenu.get(),
              battle.gameMenu);
    EXPECT_EQ(controller->panelGameOver.get(), battle.gameOver);
    EXPECT_EQ(controller->panelTip.get(), battle.tip);
    EXPECT_EQ(startMenu->panelTutor.get(), battle.tutorial);
    EXPECT_EQ(startMenu->panelTip.get(), battle.tip);
    auto* menu = battle.gameMenu->getComponent<PanelGameMenu>();
    EXPECT_EQ(menu->PanelTutor.get(), battle.tutorial);
    // This field holds the fade panel's game object, not its component, hence the comparison with
    // gameObject().
    EXPECT_EQ(menu->panelFade.get(), fade->gameObject());
}

TEST_F(ScreensSceneTest, TheTitlePanelsAreBoundToTheFadePanel) {
    loadTitle();
    PanelFade* fade = obj("PanelFade")->getComponent<PanelFade>();
    // Both scenes have a LevelPanel; the fade panel must point to the one built along with it.
    EXPECT_EQ(fade->LevelPanel.get(), title.levelPanel);
    EXPECT_EQ(fade->panelExit.get(), title.exit);
    EXPECT_EQ(title.main->getComponent<PanelMain>()->panelShop.get(), title.shop);
}

}  // namespace
}  // namespace hg::test
