#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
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

namespace hg {
namespace {

// The first code point at or above U+2E80 (the CJK blocks) in a UTF-8 text, or 0 for none.
char32_t firstCjk(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        for (int k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (cp >= 0x2E80) return cp;
        i += static_cast<std::size_t>(length);
    }
    return 0;
}

// The real scenes in one language, with the local game service signing in at once: every panel
// and tip is opened the way the game opens it, and every label on screen is read each time.
class CaptionLanguageTest : public test::StateTest {
protected:
    void TearDown() override {
        AdsStandin::resetForTests();
        clearAdsSettings();
        test::StateTest::TearDown();
    }

    void startRun(int language) {
        restart();
        AdsStandin::resetForTests();
        setAdsSettings(AdsSettings{});
        Localization::setLanguageOverride(language);
        PanelFade::returnType = PanelFade::kNoReturn;
        auto service = std::make_shared<LocalGameService>(LocalGameService::Settings{0.0, false});
        setGameService(service);
        runtime->system<GameServiceClock>().service = service;
        registerGameScenes(*runtime);
        language_ = language;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) runtime->frame(1.0f / 60.0f);
    }
    static GameObject* obj(const std::string& path) {
        const std::size_t slash = path.find('/');
        GameObject* root = screens::findAny(path.substr(0, slash));
        if (slash == std::string::npos || !root) return root;
        return screens::findUnder(root, path.substr(path.rfind('/') + 1));
    }
    void click(const std::string& path) {
        GameObject* o = obj(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(UiEvents::click(*o)) << path;
        frames(2);
    }
    void open(const std::string& panel, const std::string& message = "") {
        GameObject* o = obj(panel);
        ASSERT_NE(o, nullptr) << panel;
        o->setActive(true);
        if (!message.empty()) o->sendMessage(message);
        frames(2);
    }
    void enterBattle(int level, int returnType) {
        GameData::getInstance().cLevel = level;
        PanelFade::returnType = returnType;
        runtime->loadSceneNow("Game");
        frames(2);
    }

    // Every label shown now holds no character of the CJK blocks.
    void expectNoCjkOnScreen(const std::string& step) {
        for (const Scene* scene : runtime->loadedScenes()) {
            scene->visit(
                [&](GameObject& o) {
                    const Text* label = o.getComponent<Text>();
                    if (label && label->enabled() && firstCjk(label->text) != 0)
                        ADD_FAILURE() << "language " << language_ << ", " << step << ": label \""
                                      << o.name() << "\" shows \"" << label->text << "\"";
                    return true;
                },
                true);
        }
    }

    void walkTheTitle() {
        runtime->loadSceneNow("MainMenu");
        frames(2);
        expectNoCjkOnScreen("title");
        click("PanelMain/btnGC");
        expectNoCjkOnScreen("leaderboard");
        click("PanelLeaderboard/btnClose");
        click("PanelMain/btnQuit");
        expectNoCjkOnScreen("quit dialog");
        click("PanelExit/btnNo");
        open("PanelBuy");
        expectNoCjkOnScreen("shop");
        obj("PanelBuy")->setActive(false);
        GameData::getInstance().levelPassed = 2;
        click("PanelMain/btnStart");
        frames(120);
        ASSERT_TRUE(obj("LevelPanel")->activeInHierarchy());
        click("LevelPanel/5");
        expectNoCjkOnScreen("level grid, a locked level");
    }

    void walkTheFirstLevel() {
        enterBattle(0, 3);
        expectNoCjkOnScreen("level 0 with its tutorial");
        for (int page = 1; page <= 3; ++page) {
            click("PanelTutorial/btnNext");
            expectNoCjkOnScreen("tutorial page " + std::to_string(page));
        }
        click("PanelTutorial/btnPlay");
        expectNoCjkOnScreen("level 0 after the tutorial");
        open("PanelTip", "PeopleReachLimit");
        expectNoCjkOnScreen("people-limit tip");
        open("PanelTip");
        obj("PanelTip")->sendMessage("notUnlocked", 2);
        frames(1);
        expectNoCjkOnScreen("locked-button tip");
        click("PanelTopBar/btnGameMenu");
        expectNoCjkOnScreen("pause menu");
        click("PanelGameMenu/btnResume");
    }

    void walkTheSupportPanels() {
        for (int boxes : {2, 0}) {
            GameData::getInstance().nSuperBox = boxes;
            open("PanelConfirmSupport", "refreshView");
            expectNoCjkOnScreen("super support with " + std::to_string(boxes) + " boxes");
            if (boxes > 0) click("PanelConfirmSupport/btnNo");
        }
        frames(40);  // the video becomes ready
        click("PanelConfirmSupport/btnBuy");
        expectNoCjkOnScreen("rewarded video");
        click("PanelVideo/btnSkip");
        Time::setTimeScale(1.0f);
    }

    void walkTheEndOfABattle(const char* ending) {
        enterBattle(1, 3);
        obj("GameMain")->sendMessage(ending);
        frames(2);
        expectNoCjkOnScreen(std::string("result screen after ") + ending);
        click("PanelGameOver/btnleft");
        expectNoCjkOnScreen("upgrade screen with its tip");
        if (obj("PanelUpGradeTip")->activeInHierarchy()) click("PanelUpGradeTip/btnClose");
        expectNoCjkOnScreen("upgrade screen");
        click("PanelUpgrade/btnFreeExp");
        expectNoCjkOnScreen("free-crystals offer");
    }

    void walkTheStartMenu() {
        enterBattle(0, PanelFade::kNoReturn);
        expectNoCjkOnScreen("start menu");
        click("PanelStartMenu/btnStart");
        expectNoCjkOnScreen("start menu, new game question");
    }

    int language_ = 0;
};

TEST_F(CaptionLanguageTest, EveryPanelAndTipInEnglishAndGermanShowsNoChineseCharacters) {
    for (int language : {0, 2}) {
        startRun(language);
        walkTheFirstLevel();
        walkTheSupportPanels();
        walkTheEndOfABattle("gameWin");
        walkTheEndOfABattle("gameFailed");
        walkTheStartMenu();
        walkTheTitle();
    }
}

TEST(CjkCharacters, AreFoundByCodePoint) {
    EXPECT_EQ(firstCjk("Level 3"), 0u);
    EXPECT_EQ(firstCjk("Gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x80\xA6"),
              0u);                                     // Grüße …
    EXPECT_EQ(firstCjk("x \xE5\x8D\x87"), U'\u5347');  // 升
    EXPECT_EQ(firstCjk("\xE2\xBA\x80"), U'\u2E80');    // the first of the blocks
    EXPECT_EQ(firstCjk("\xEF\xBC\x81"), U'\uFF01');    // ！
}

}  // namespace
}  // namespace hg
