/*
 * Loads the battle and title scenes through their registered builders and checks the objects,
 * texts and reactions found there. A test prepares the shared game data, loads a scene by name and
 * then acts on it: it taps a control, sends PanelFade a return code or lets time run. What it
 * expects is read back from the components, the game data and the time scale. The order matters,
 * because the scenes read the data while they start, so a value meant for the opening has to be
 * set before the load.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/basement.hpp"
#include "battle/battle_fixture.hpp"
#include "battle/enemy_hp_bar.hpp"
#include "battle/level_generator.hpp"
#include "battle/test_generator.hpp"
#include "platform/camera.hpp"
#include "platform/log.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/scene_registry.hpp"
#include "screens/panel_fade.hpp"
#include "screens/panel_start_menu.hpp"
#include "screens/panel_top_bar.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

// The real scenes, built by their registered builders.
class GameSceneTest : public test::BattleTest {
protected:
    // returnType is static and outlives a test, so a value such as the 2 left by a tap on the
    // title's start button could leak into the next one. Resetting it here gives the tests the
    // same starting point.
    void populate() override {
        PanelFade::returnType = PanelFade::kNoReturn;
        registerGameScenes(*runtime);
    }

    // Changes the scene at once and then runs one frame, so that the start-up work of the new
    // objects is done before a test looks at them.
    void load(const std::string& scene) {
        runtime->loadSceneNow(scene);
        runtime->frame();
    }

    // Splits the path at its first slash: for "PanelTopBar/mainbg/TextCoin" the root PanelTopBar
    // is found by name and "mainbg/TextCoin" is then looked up below it. A missing root gives
    // null.
    static GameObject* at(const std::string& path) {
        std::size_t slash = path.find('/');
        GameObject* root = GameObject::find(path.substr(0, slash));
        // A path without a slash ends here with the root itself. Going on would wrap npos + 1 to 0
        // and look for "bg" below bg.
        if (!root || slash == std::string::npos) return root;
        return root->transform.find(path.substr(slash + 1));
    }
};

TEST_F(GameSceneTest, BattleSceneHoldsEveryNamedObject) {
    load("Game");
    // EXPECT instead of ASSERT keeps the loop going, so one run lists all the missing names
    // together.
    for (const char* name :
         {"GameMain", "PanelTopBar", "PanelFade", "PanelStartMenu", "bg", "enemy", "enemyhppbr",
          "basement", "househp", "househppbr", "housedestroy", "ground", "plane", "tank", "wind",
          "superBox", "DropItem", "templates", "Localization"}) {
        EXPECT_NE(GameObject::find(name), nullptr) << name;
    }
    for (const char* path :
         {"PanelTopBar/mainbg/btnGameMenu", "PanelTopBar/mainbg/ToggleSpeed",
          "PanelTopBar/mainbg/ToggleMusic", "PanelTopBar/mainbg/ToggleSfx",
          "PanelTopBar/mainbg/TextCoin", "PanelTopBar/mainbg/TextPeople",
          "PanelTopBar/mainbg/TextRage", "PanelTopBar/mainbg/TextTime",
          "PanelStartMenu/dialog/btnStart", "PanelStartMenu/dialog/btnContinue",
          "PanelStartMenu/dialog/btnYes", "PanelStartMenu/dialog/btnNo",
          "PanelStartMenu/dialog/btnChooseLevel", "basement/houseDetect", "househp/Text"}) {
        EXPECT_NE(at(path), nullptr) << path;
    }
    EXPECT_EQ(GameObject::find("basement")->tag(), "Player");
    EXPECT_EQ(at("basement/houseDetect")->tag(), "Player");
    // The basement and the enemy stand mirrored about x = 0, at -7.5 and 7.5.
    EXPECT_FLOAT_EQ(GameObject::find("basement")->transform.position().x, -7.5f);
    EXPECT_FLOAT_EQ(GameObject::find("GameMain")->transform.position().x, -6.6f);
    EXPECT_FLOAT_EQ(GameObject::find("enemy")->transform.position().x, 7.5f);
    EXPECT_EQ(GameObject::find("GameMain")->parent(), nullptr);  // climbed out of its group
    EXPECT_NE(Camera::main(), nullptr);
}

// The names behaviours look up are the names the builders gave: every shared object name of
// the battle is an object of the battle scene (some wait inactive, like the closed panels).
TEST_F(GameSceneTest, BattleSceneBuildsEveryObjectOfTheSharedNames) {
    load(scenename::Game);
    for (const char* name : {objname::GameMain,
                             objname::basement,
                             objname::houseDetect,
                             objname::housedestroy,
                             objname::enemy,
                             objname::ground,
                             objname::bg,
                             objname::DropItem,
                             objname::plane,
                             objname::tank,
                             objname::tanksmoke,
                             objname::wind,
                             objname::body,
                             objname::music,
                             objname::templates,
                             objname::explode,
                             objname::dust,
                             objname::groundattack,
                             objname::disappear,
                             objname::heropieces,
                             objname::zombiepieces,
                             objname::stone,
                             objname::bomb,
                             objname::tankfire,
                             objname::PanelTopBar,
                             objname::mainbg,
                             objname::TextCoin,
                             objname::TextPeople,
                             objname::TextRage,
                             objname::TextTime,
                             objname::ToggleSpeed,
                             objname::ToggleMusic,
                             objname::ToggleSfx,
                             objname::btnGameMenu,
                             objname::househp,
                             objname::househppbr,
                             objname::enemyhppbr,
                             objname::h1,
                             objname::h2,
                             objname::h3,
                             objname::h4,
                             objname::h5,
                             objname::s1,
                             objname::s2,
                             objname::s3,
                             objname::superBox,
                             objname::iconmask,
                             objname::lock1,
                             objname::lock2,
                             objname::lock3,
                             objname::lock4,
                             objname::lock5,
                             objname::lock6,
                             objname::locksupport,
                             objname::PanelFade,
                             objname::PanelTip,
                             objname::PanelConfirmSupport,
                             objname::PanelGameMenu,
                             objname::PanelTutorial,
                             objname::PanelUpgrade,
                             objname::LevelPanel,
                             objname::TipsLevel}) {
        // A plain find() passes over inactive objects, so this lookup proves that a name was
        // built, not that it can be seen.
        EXPECT_NE(runtime->findIncludingInactive(name), nullptr) << name;
    }
    // The battle test above compares the same tag with the literal "Player"; together they tie the
    // shared constant to that text.
    EXPECT_EQ(GameObject::find(objname::basement)->tag(), tagname::Player);
}

TEST_F(GameSceneTest, TitleSceneBuildsTheObjectsOfTheSharedNamesItUses) {
    load(scenename::MainMenu);
    // The level grid is built closed on the title, so these names too are looked up with the
    // inactive objects included.
    for (const char* name :
         {objname::GameMain, objname::bg, objname::music, objname::PanelFade, objname::ToggleMusic,
          objname::ToggleSfx, objname::LevelPanel, objname::TipsLevel}) {
        EXPECT_NE(runtime->findIncludingInactive(name), nullptr) << name;
    }
}

TEST_F(GameSceneTest, TemplatesWaitBelowTheFieldApartAndTaggedByKind) {
    load("Game");
    const char* heroes[] = {"blademan", "pistolman", "bombman", "gunman", "sawman"};
    const char* zombies[] = {"zombie1", "faster", "wolf", "thrower", "ghost", "exploder", "gaint"};
    GameObject* templates = GameObject::find("templates");
    // Starts far to the left so that the first hero passes the distance check. It is not reset
    // between the two loops: the five heroes and seven zombies form one row running to the right,
    // and the arrays must keep the order of that row.
    float lastX = -1000;
    for (const char* name : heroes) {
        GameObject* t = templates->child(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->tag(), "Player") << name;
        // The hero templates are active objects. Their place at y = -50 keeps them out of the
        // field, not an inactive flag.
        EXPECT_TRUE(t->activeInHierarchy());
        EXPECT_NE(t->child("body"), nullptr);
        EXPECT_FLOAT_EQ(t->transform.position().y, -50.0f);
        // The difference is signed, so a template must stand at least 2 to the right of the one
        // before it: after one at x = 4 the next may be at 6, but not at 5 or at 2.
        EXPECT_GE(t->transform.position().x - lastX, 2.0f);
        lastX = t->transform.position().x;
    }
    for (const char* name : zombies) {
        GameObject* t = templates->child(name);
        ASSERT_NE(t, nullptr) << name;
        // Zombies in play are searched for by the tag "enemy". A waiting template with that tag
        // could be taken for one that a wave has brought.
        EXPECT_EQ(t->tag(), "Untagged") << name;
        EXPECT_GE(t->transform.position().x - lastX, 2.0f);
        lastX = t->transform.position().x;
    }
}

TEST_F(GameSceneTest, BattleOpensOnTheStartMenuWithAFreshTopBar) {
    // Set before the load because the counter's label is filled while the scene starts; with the
    // count still at 3 it reads "x3".
    data().nSuperBox = 3;
    load("Game");
    EXPECT_TRUE(GameObject::find("PanelStartMenu"));
    // The generator stays disabled while the start menu is open, so no wave begins before the
    // player has chosen.
    EXPECT_FALSE(GameObject::find("enemy")->getComponent<LevelGenerator>()->enabled());
    EXPECT_EQ(at("PanelTopBar/mainbg/TextCoin")->getComponent<Text>()->text, "200");
    EXPECT_EQ(at("PanelTopBar/mainbg/TextPeople")->getComponent<Text>()->text, "0/5");
    EXPECT_EQ(at("superBox/count")->getComponent<Text>()->text,
              "x" + std::to_string(data().nSuperBox));
    // The captions are looked up in the language tables.
    EXPECT_EQ(at("PanelTopBar/mainbg/btnGameMenu/Text")->getComponent<Text>()->text,
              Localization::Get("menu"));
    EXPECT_EQ(at("househp/Text")->getComponent<Text>()->text, Localization::Get("Base"));
    EXPECT_EQ(at("PanelStartMenu/dialog/btnChooseLevel/Text")->getComponent<Text>()->text,
              Localization::Get("btnLevel"));
    // Should a lookup hand back the key when it has no text, the caption check above would pass by
    // comparing "menu" with "menu". This line rules that out.
    EXPECT_NE(Localization::Get("menu"), "menu");
    // Every lock shows at level 0.
    for (const char* lock : {"lock1", "lock2", "lock3", "lock4", "lock5", "lock6", "locksupport"}) {
        EXPECT_NE(GameObject::find(lock), nullptr) << lock;
    }
}

TEST_F(GameSceneTest, ContinueBeginsTheWavesAndTheBarsAreLive) {
    // The last level passed is what the continue button starts from, so 2 here becomes the current
    // level 2 after the tap.
    data().levelPassed = 2;
    load("Game");
    ASSERT_TRUE(UiEvents::click(*at("PanelStartMenu/dialog/btnContinue")));
    EXPECT_EQ(data().cLevel, 2);
    // The menu is gone as soon as the click returns. The frame after it gives the battle objects
    // time to react before they are checked.
    EXPECT_EQ(GameObject::find("PanelStartMenu"), nullptr);
    runtime->frame();
    EXPECT_TRUE(GameObject::find("enemy")->getComponent<LevelGenerator>()->isActiveAndEnabled());
    EXPECT_EQ(GameObject::find("lock2"), nullptr);  // level 2 opens the second group
    EXPECT_NE(GameObject::find("lock3"), nullptr);
    GameObject* bar = GameObject::find("enemyhppbr");
    // The bar set itself up for level 0 when the scene started; the chosen level counts.
    EXPECT_EQ(bar->getComponent<EnemyHpBar>()->OriginHP, 1500);
    // HP has to follow OriginHP to the new level, or the bar would open the battle partly filled.
    EXPECT_EQ(bar->getComponent<EnemyHpBar>()->HP, 1500);
    EXPECT_EQ(GameObject::find("basement")->getComponent<Basement>()->hp, 5000);
}

TEST_F(GameSceneTest, TopBarSwitchesAndMenuButtonAnswerTaps) {
    load("Game");
    ASSERT_TRUE(UiEvents::click(*at("PanelTopBar/mainbg/ToggleMusic")));
    EXPECT_EQ(data().isSoundOn, 1);
    ASSERT_TRUE(UiEvents::click(*at("PanelTopBar/mainbg/ToggleSfx")));
    EXPECT_EQ(data().isSfxOn, 1);
    // Fixes the starting speed, so that the 2 after the first tap and the 1 after the second are
    // the work of the switch. Scale and label are checked after both taps because they must change
    // together.
    runtime->setTimeScale(1);
    GameObject* speed = at("PanelTopBar/mainbg/ToggleSpeed");
    ASSERT_TRUE(UiEvents::click(*speed));
    EXPECT_FLOAT_EQ(runtime->timeScale(), 2.0f);
    EXPECT_TRUE(speed->getComponent<Toggle>()->isOn);
    EXPECT_EQ(speed->child("TextSpeed")->getComponent<Text>()->text, "2×");
    ASSERT_TRUE(UiEvents::click(*speed));
    EXPECT_FLOAT_EQ(runtime->timeScale(), 1.0f);
    EXPECT_EQ(speed->child("TextSpeed")->getComponent<Text>()->text, "1×");
    ASSERT_TRUE(UiEvents::click(*at("PanelTopBar/mainbg/btnGameMenu")));
    EXPECT_FLOAT_EQ(runtime->timeScale(), 0.0f);  // the pause menu comes with a later screen
}

TEST_F(GameSceneTest, ReturnCodeThreeStartsTheLevelAtOnce) {
    load("Game");
    // Set after the load, so the scene that is already running cannot have started with it. The
    // level counts only through the return below.
    data().cLevel = 3;
    // This 3 is the return code, not the level; the two are equal here by coincidence.
    GameObject::find("PanelFade")->sendMessage("returnTitle", 3);
    runFor(1.1);
    // The scene was called "Game" before the message too, so the name alone shows little. The
    // missing start menu and the running generator show that the level began.
    EXPECT_EQ(runtime->activeSceneName(), "Game");
    EXPECT_EQ(GameObject::find("PanelStartMenu"), nullptr);
    EXPECT_TRUE(GameObject::find("enemy")->getComponent<LevelGenerator>()->isActiveAndEnabled());
    EXPECT_EQ(data().cLevel, 3);
    // Level 3 gives 2000 where level 2 gives 1500, so the number tells which level the bar was set
    // up for.
    EXPECT_EQ(GameObject::find("enemyhppbr")->getComponent<EnemyHpBar>()->OriginHP, 2000);
    // The first two ticks bring their zombies; every message finds its handler.
    int errors = log::errorCount();
    runFor(10.2);
    EXPECT_FALSE(GameObject::findObjectsWithTag("enemy").empty());
    EXPECT_EQ(log::errorCount(), errors);
}

TEST_F(GameSceneTest, TitleStartOpensTheLevelGrid) {
    load("MainMenu");
    EXPECT_EQ(GameObject::find("LevelPanel"), nullptr);
    GameObject* start = at("PanelMain/btnStart");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(UiEvents::click(*start));
    // The tap only records the code; the grid opens once the fade has run, hence the wait that
    // follows.
    EXPECT_EQ(PanelFade::returnType, 2);
    runFor(1.2);
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu");
    GameObject* grid = GameObject::find("LevelPanel");
    ASSERT_NE(grid, nullptr);

    // The grid covers the time reward in the top corner: the reward's label is drawn first.
    DrawList picture = buildDrawList(nullptr, {1280, 720});
    // Gives the position of an object's first entry in the UI list, where later entries are
    // painted over earlier ones. An object that is not drawn gives the list's size.
    auto firstDrawOf = [&](const GameObject* object) {
        for (std::size_t i = 0; i < picture.ui.size(); ++i)
            if (picture.ui[i].object.get() == object) return i;
        return picture.ui.size();
    };
    std::size_t reward = firstDrawOf(GameObject::find("TextOfflineTime"));
    std::size_t gridBackground = firstDrawOf(grid);
    // Without this check a grid that is not drawn would pass: in a list of 40 its position would
    // be 40, and a reward at 12 would still come before it.
    ASSERT_LT(gridBackground, picture.ui.size());
    EXPECT_LT(reward, gridBackground);
}

}  // namespace
}  // namespace hg
