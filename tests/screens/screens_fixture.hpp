#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "battle/battle_fixture.hpp"
#include "platform/game_object.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/game_scene.hpp"
#include "screens/panel_fade.hpp"
#include "screens/panel_top_bar.hpp"
#include "screens/screen_helpers.hpp"
#include "screens/screens_scene.hpp"
#include "services/ads_standin.hpp"
#include "state/game_data.hpp"
#include "state/localization.hpp"
#include "ui/ui_kit.hpp"

namespace hg::test {

// The two scenes as the screens see them, built in code: a localization object without language
// files (captions show their keys), the fade panel and the screens' panels; the battle scene
// also holds a top bar with its menu button and the super box button. Flows are played by
// clicking controls found by their names, as a player or a script would.
class ScreensTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        sound = std::make_shared<SoundSpy>();
        setSoundPlayback(sound);
        AdsStandin::resetForTests();
        setAdsSettings(AdsSettings{});
        PanelFade::returnType = PanelFade::kNoReturn;
        registerScenes();
    }
    void TearDown() override {
        AdsStandin::resetForTests();
        clearAdsSettings();
        StateTest::TearDown();
    }

    void registerScenes() {
        runtime->registerScene("Game", [this](Runtime& rt) { buildBattleScene(rt); });
        runtime->registerScene("MainMenu", [this](Runtime& rt) { buildTitleScene(rt); });
    }

    void buildBattleScene(Runtime& rt) {
        ++battleBuilds;
        rt.createObject("Localization")->addComponent<Localization>();
        GameObject* hud = ui::canvas(rt, "BattleCanvas", 0);
        GameObject* topBar = ui::group(rt, hud, "PanelTopBar", {{0, -320}, {1280, 72}});
        topBar->addComponent<PanelTopBar>();
        GameObject* bar = ui::group(rt, topBar, "mainbg", {{0, 0}, {1264, 64}});
        ui::button(rt, bar, "btnGameMenu", {{560, 0}, {128, 52}}, "button", "Menu", topBar,
                   "OnClickMainMenu");
        GameObject* box =
            ui::image(rt, hud, "superBox", {{540, 300}, {120, 96}}, "button_green")->gameObject();
        ui::text(rt, box, "count", {{0, 32}, {100, 26}}, "x2", 22);
        ui::image(rt, box, "iconmask", {{0, 0}, {120, 96}}, "", ui::kShade)->fillAmount = 0;
        GameObject* fadeCanvas = ui::canvas(rt, "FadeCanvas", 100);
        scene::buildFadePanel(rt, fadeCanvas);
        battle = buildBattlePanels(rt, ui::canvas(rt, "MenuCanvas", 10));
    }

    void buildTitleScene(Runtime& rt) {
        ++titleBuilds;
        rt.createObject("Localization")->addComponent<Localization>();
        GameObject* fadeCanvas = ui::canvas(rt, "FadeCanvas", 100);
        scene::buildFadePanel(rt, fadeCanvas);
        title = buildTitlePanels(rt, ui::canvas(rt, "TitleCanvas", 0));
    }

    // A new run of the game on an empty store.
    void freshRun() {
        restart();
        prefs().clear();
        sound->calls.clear();
        setSoundPlayback(sound);
        registerScenes();
        PanelFade::returnType = PanelFade::kNoReturn;
    }

    void loadBattle() { runtime->loadSceneNow("Game"); }
    void loadTitle() { runtime->loadSceneNow("MainMenu"); }

    // An object by path from any loaded object of the first name, inactive ones included.
    static GameObject* obj(const std::string& path) {
        std::stringstream parts(path);
        std::string part;
        std::getline(parts, part, '/');
        GameObject* at = screens::findAny(part);
        while (at && std::getline(parts, part, '/')) at = findBelow(at, part);
        return at;
    }
    static bool click(const std::string& path) {
        GameObject* o = obj(path);
        EXPECT_NE(o, nullptr) << path;
        return o && UiEvents::click(*o);
    }
    static std::string textOf(const std::string& path) {
        Text* label = screens::firstText(obj(path));
        return label ? label->text : "<no label at " + path + ">";
    }
    static bool active(const std::string& path) {
        GameObject* o = obj(path);
        return o && o->activeInHierarchy();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) runtime->frame(1.0f / 60.0f);
    }
    // Long enough for a fade to black (50 physics steps) and a scene load after it.
    void settleFade() { frames(70); }

    static GameData& data() { return GameData::getInstance(); }
    // The store as the next run would read it from disk.
    Prefs storedOnDisk() const {
        Prefs disk;
        disk.open(folder.string());
        return disk;
    }

    std::shared_ptr<SoundSpy> sound;
    BattlePanels battle;
    TitlePanels title;
    int battleBuilds = 0;
    int titleBuilds = 0;

private:
    static GameObject* findBelow(GameObject* root, const std::string& name) {
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            if (GameObject* found = screens::findUnder(root->childAt(i), name)) return found;
        }
        return nullptr;
    }
};

}  // namespace hg::test
