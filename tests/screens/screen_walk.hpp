/*
 * Drives the registered game scenes from screen to screen by loading scenes, clicking controls by
 * path and stepping frames, and hands each stop to the derived fixture's onScreen(). startRun()
 * has to come first: it restarts the runtime, installs the game service and registers the scenes
 * that walkEverything() loads. Each walk loads its own scene except the support walk, which goes
 * on in the battle walkTheFirstLevel() leaves behind. The steps share global state (GameData,
 * PanelFade::returnType, the time scale), so their order matters.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/scene_registry.hpp"
#include "screens/panel_fade.hpp"
#include "screens/screen_helpers.hpp"
#include "services/ads_standin.hpp"
#include "services/local_game_service.hpp"
#include "state/game_data.hpp"
#include "state/game_service_seam.hpp"
#include "state/localization.hpp"
#include "state/state_fixture.hpp"

namespace hg::test {

// The real scenes in one language, with the local game service signing in at once: every panel
// and tip is opened the way the game opens it, and onScreen() is called with a name for each
// screen on the way.
class ScreenWalk : public StateTest {
protected:
    void TearDown() override {
        AdsStandin::resetForTests();
        clearAdsSettings();
        StateTest::TearDown();
    }

    // What the walk checks on every screen it reaches.
    virtual void onScreen(const std::string& step) = 0;

    void startRun(int language) {
        restart();
        AdsStandin::resetForTests();
        setAdsSettings(AdsSettings{});
        Localization::setLanguageOverride(language);
        // The value is static, so one left by an earlier walk would otherwise carry over into this
        // run.
        PanelFade::returnType = PanelFade::kNoReturn;
        auto service = std::make_shared<LocalGameService>(LocalGameService::Settings{0.0, false});
        setGameService(service);
        // The clock system gets the same object as the game; with two separate ones the frames
        // would drive a service the game never asks.
        runtime->system<GameServiceClock>().service = service;
        registerGameScenes(*runtime);
        language_ = language;
    }

    // Every screen of the game, each with its states.
    void walkEverything() {
        walkTheFirstLevel();
        walkTheSupportPanels();
        walkTheEndOfABattle("gameWin");
        walkTheEndOfABattle("gameFailed");
        walkTheStartMenu();
        walkTheTitle();
        walkThePreview();
    }

    void walkThePreview() {
        runtime->loadSceneNow("Preview");
        frames(2);
        onScreen("effect preview");
    }

    void frames(int count) {
        // Each frame advances a fixed 1/60 s, so 120 frames are two seconds, whatever the speed of
        // the machine.
        for (int i = 0; i < count; ++i) runtime->frame(1.0f / 60.0f);
    }
    // Uses only the first and the last name of the path: "A/b/c" finds A, then c somewhere under
    // it, and never checks b. A missing root gives null.
    static GameObject* obj(const std::string& path) {
        const std::size_t slash = path.find('/');
        GameObject* root = screens::findAny(path.substr(0, slash));
        if (slash == std::string::npos || !root) return root;
        return screens::findUnder(root, path.substr(path.rfind('/') + 1));
    }
    void click(const std::string& path) {
        // A failed ASSERT leaves only this helper, and the walk then goes on with its next step.
        GameObject* o = obj(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(UiEvents::click(*o)) << path;
        frames(2);
    }
    void open(const std::string& panel, const std::string& message = "") {
        GameObject* o = obj(panel);
        ASSERT_NE(o, nullptr) << panel;
        o->setActive(true);
        // Without a message the panel is only activated; callers whose message needs an argument
        // send it themselves afterwards.
        if (!message.empty()) o->sendMessage(message);
        frames(2);
    }
    void enterBattle(int level, int returnType) {
        // Level and return type are set before the load, because the scene reads its way in from
        // them: 3 leads straight into the level, kNoReturn to the start menu.
        GameData::getInstance().cLevel = level;
        PanelFade::returnType = returnType;
        runtime->loadSceneNow("Game");
        frames(2);
    }

    void walkTheTitle() {
        runtime->loadSceneNow("MainMenu");
        frames(2);
        onScreen("title");
        click("PanelMain/btnGC");
        onScreen("leaderboard");
        click("PanelLeaderboard/btnClose");
        click("PanelMain/btnQuit");
        onScreen("quit dialog");
        click("PanelExit/btnNo");
        open("PanelBuy");
        onScreen("shop");
        obj("PanelBuy")->setActive(false);
        // Set before the grid opens, so that level 5, clicked below, is still locked.
        GameData::getInstance().levelPassed = 2;
        click("PanelMain/btnStart");
        frames(120);
        ASSERT_TRUE(obj("LevelPanel")->activeInHierarchy());
        click("LevelPanel/5");
        onScreen("level grid, a locked level");
    }

    void walkTheFirstLevel() {
        enterBattle(0, 3);
        onScreen("level 0 with its tutorial");
        // Page 0 was reported on entry; three clicks bring pages 1 to 3, and the play button is
        // there on the last.
        for (int page = 1; page <= 3; ++page) {
            click("PanelTutorial/btnNext");
            onScreen("tutorial page " + std::to_string(page));
        }
        click("PanelTutorial/btnPlay");
        onScreen("level 0 after the tutorial");
        click("iconBox");
        onScreen("time reward tip");
        open("PanelTip", "PeopleReachLimit");
        onScreen("people-limit tip");
        open("PanelTip");
        obj("PanelTip")->sendMessage("notUnlocked", 2);
        frames(1);
        onScreen("locked-button tip");
        open("PanelTip");
        obj("PanelTip")->sendMessage("saveFailed", std::string("no space left on device"));
        frames(1);
        onScreen("save notice");
        click("PanelTopBar/btnGameMenu");
        onScreen("pause menu");
        click("PanelGameMenu/btnResume");
    }

    void walkTheSupportPanels() {
        // The empty case comes last and stays open, since the video button clicked below is
        // offered only without a box.
        for (int boxes : {2, 0}) {
            GameData::getInstance().nSuperBox = boxes;
            open("PanelConfirmSupport", "refreshView");
            onScreen("super support with " + std::to_string(boxes) + " boxes");
            if (boxes > 0) click("PanelConfirmSupport/btnNo");
        }
        frames(40);  // the video becomes ready
        click("PanelConfirmSupport/btnBuy");
        onScreen("rewarded video");
        click("PanelVideo/btnSkip");
        // The time scale is global; setting it back to 1 keeps the next walk from inheriting the
        // speed of this one.
        Time::setTimeScale(1.0f);
    }

    void walkTheEndOfABattle(const char* ending) {
        enterBattle(1, 3);
        // The message ends the battle at once, so neither result has to be played for.
        obj("GameMain")->sendMessage(ending);
        frames(2);
        onScreen(std::string("result screen after ") + ending);
        click("PanelGameOver/btnleft");
        onScreen("upgrade screen with its tip");
        // This walk runs once per ending, and the tip need not be up on both visits.
        if (obj("PanelUpGradeTip")->activeInHierarchy()) click("PanelUpGradeTip/btnClose");
        onScreen("upgrade screen");
        // Four clicks from the page already reported, so five views of the upgrade screen reach
        // onScreen().
        for (int page = 1; page <= 4; ++page) {
            click("PanelUpgrade/btnPageRight");
            onScreen("upgrade screen, page " + std::to_string(page));
        }
        click("PanelUpgrade/btnFreeExp");
        onScreen("free-crystals offer");
    }

    void walkTheStartMenu() {
        enterBattle(0, PanelFade::kNoReturn);
        onScreen("start menu");
        click("PanelStartMenu/btnStart");
        onScreen("start menu, new game question");
    }

    int language_ = 0;
};

}  // namespace hg::test
