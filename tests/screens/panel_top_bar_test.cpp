#include "screens/panel_top_bar.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

// The top bar as the battle scene lays it out: "mainbg" with its labels, switches and menu
// button, the super box button elsewhere, and the lock images bound by the scene.
class PanelTopBarTest : public test::BattleTest {
protected:
    void build(bool enabled = true) {
        GameObject* panel = object("PanelTopBar");
        panel->setActive(false);
        GameObject* bg = object("mainbg", {}, panel);
        for (const char* name : {"TextCoin", "TextPeople", "TextRage", "TextTime"}) {
            object(name, {}, bg)->addComponent<Text>();
        }
        addToggle(bg, "ToggleSpeed", "upSpeed", panel);
        addToggle(bg, "ToggleMusic", "OnToggleMusic", panel);
        addToggle(bg, "ToggleSfx", "OnToggleMusic", panel);
        GameObject* menuButton = object("btnGameMenu", {}, bg);
        object("Text", {}, menuButton)->addComponent<Text>();
        auto* button = menuButton->addComponent<Button>();
        button->target = panel;
        button->message = "OnClickMainMenu";
        GameObject* box = object("superBox");
        object("count", {}, box)->addComponent<Text>();
        bar = panel->addComponent<PanelTopBar>();
        const char* lockNames[] = {"lock1", "lock2", "lock3",      "lock4",
                                   "lock5", "lock6", "locksupport"};
        Handle<GameObject>* fields[] = {&bar->lock1, &bar->lock2, &bar->lock3,      &bar->lock4,
                                        &bar->lock5, &bar->lock6, &bar->locksupport};
        for (int i = 0; i < 7; ++i) *fields[i] = object(lockNames[i]);
        menu = object("PanelGameMenu");
        menu->setActive(false);
        bar->panelGameMenu = menu;
        if (enabled) panel->setActive(true);
    }

    void addToggle(GameObject* parent, const std::string& name, const std::string& message,
                   GameObject* target) {
        GameObject* o = object(name, {}, parent);
        object("Background", {}, o)->addComponent<Image>();
        auto* toggle = o->addComponent<Toggle>();
        toggle->target = target;
        toggle->message = message;
    }

    std::string label(const std::string& name) const {
        return bar->mainBG->child(name)->getComponent<Text>()->text;
    }
    GameObject* control(const std::string& name) const { return bar->mainBG->child(name); }
    Toggle* toggle(const std::string& name) const { return control(name)->getComponent<Toggle>(); }

    PanelTopBar* bar = nullptr;
    GameObject* menu = nullptr;
};

TEST_F(PanelTopBarTest, EnablingStartsAFreshBattleRecordAndShowsIt) {
    data().coin = 5;
    data().people = 40;
    data().nPeople = 3;
    data().rage = 900;
    data().timeelaspe = 77;
    data().isWin = true;
    data().nSuperBox = 4;
    build();
    EXPECT_EQ(data().coin, 200);
    EXPECT_EQ(data().people, 5);
    EXPECT_FALSE(data().isWin);
    EXPECT_EQ(label("TextCoin"), "200");
    EXPECT_EQ(label("TextPeople"), "0/5");
    EXPECT_EQ(label("TextRage"), "0");
    EXPECT_EQ(label("TextTime"), "00:00");
    EXPECT_EQ(GameObject::find("count")->getComponent<Text>()->text, "x4");
    EXPECT_EQ(bar->textMenu->text, "menu");  // no language tables here: the key shows as itself
}

TEST(PanelTopBarClock, TextOfSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {{0, "00:00"},  {9, "00:09"},   {59, "00:59"},   {60, "01:00"},
                          {65, "01:05"}, {600, "10:00"}, {5999, "99:59"}, {6000, "100:00"}};
    for (const Case& c : cases) EXPECT_EQ(PanelTopBar::clockText(c.seconds), c.text) << c.seconds;
}

TEST_F(PanelTopBarTest, ClockWaitsForTheBattleToBegin) {
    build();
    runFor(30);  // the start menu waits
    EXPECT_EQ(data().timeelaspe, 0);
    EXPECT_EQ(label("TextTime"), "00:00");
    bar->gameObject()->sendMessage("startClock");
    bar->gameObject()->sendMessage("startClock");  // the clock runs once, however often told
    runFor(0.9);
    EXPECT_EQ(data().timeelaspe, 0) << "the first count comes a second after the start";
    runFor(1.2);
    EXPECT_EQ(data().timeelaspe, 2);
    EXPECT_EQ(label("TextTime"), "00:02");
}

TEST_F(PanelTopBarTest, ClockCountsGameSecondsUnlessPaused) {
    build();
    bar->startClock();
    runFor(0.9);
    EXPECT_EQ(label("TextTime"), "00:00");
    runFor(59.2);  // 60.1 s
    EXPECT_EQ(data().timeelaspe, 60);
    EXPECT_EQ(label("TextTime"), "01:00");
    data().isPause = true;
    runFor(5);
    EXPECT_EQ(data().timeelaspe, 60);
    data().isPause = false;
    runtime->setTimeScale(0);
    runFor(5);
    EXPECT_EQ(data().timeelaspe, 60);
    runtime->setTimeScale(1);
    runFor(5);
    EXPECT_EQ(label("TextTime"), "01:05");
}

TEST_F(PanelTopBarTest, PeopleOverTheLimitShowRed) {
    build();
    data().nPeople = 5;
    bar->refreshView();
    EXPECT_EQ(label("TextPeople"), "5/5");
    EXPECT_EQ(control("TextPeople")->getComponent<Text>()->color, (Color{0, 0, 0, 1}));
    data().nPeople = 6;
    bar->refreshView();
    EXPECT_EQ(control("TextPeople")->getComponent<Text>()->color, (Color{1, 0, 0, 1}));
}

TEST_F(PanelTopBarTest, LevelHidesTheLocksItHasOpened) {
    struct Case {
        int level;
        const char* visible;  // one letter per lock1..lock6, locksupport: 'x' visible
    };
    const Case cases[] = {
        {0, "xxxxxxx"}, {1, ".xx.xx."}, {2, "..x..x."}, {3, "......."}, {-1, "xxxxxxx"}};
    for (const Case& c : cases) {
        freshBattle();
        build();
        data().cLevel = c.level;
        bar->refreshView();
        std::string shown;
        for (const char* name :
             {"lock1", "lock2", "lock3", "lock4", "lock5", "lock6", "locksupport"}) {
            shown += GameObject::find(name) ? 'x' : '.';
        }
        EXPECT_EQ(shown, c.visible) << "level " << c.level;
    }
}

TEST_F(PanelTopBarTest, SpeedSwitchAlwaysRestoresNormalSpeed) {
    build();
    GameObject* speed = control("ToggleSpeed");
    Image* background = speed->child("Background")->getComponent<Image>();
    for (bool expectOn : {true, false}) {
        runtime->setTimeScale(0.25f);
        data().timeScale = 3;
        ASSERT_TRUE(UiEvents::click(*speed));
        EXPECT_EQ(toggle("ToggleSpeed")->isOn, expectOn);
        EXPECT_FLOAT_EQ(runtime->timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(data().timeScale, 1.0f);
        EXPECT_EQ(background->enabled(), !expectOn);
    }
}

TEST_F(PanelTopBarTest, MenuButtonStoresTheSpeedAndPauses) {
    build();
    runtime->setTimeScale(0.5f);
    ASSERT_TRUE(UiEvents::click(*control("btnGameMenu")));
    EXPECT_FLOAT_EQ(data().timeScale, 0.5f);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FLOAT_EQ(runtime->timeScale(), 0.0f);
}

TEST_F(PanelTopBarTest, SwitchesMuteAndStoreTheirSetting) {
    build();
    sound->calls.clear();
    UiEvents::click(*control("ToggleMusic"));  // on: music silenced
    EXPECT_EQ(data().isSoundOn, 1);
    EXPECT_EQ(prefs().getInt("sound", -1), 1);
    UiEvents::click(*control("ToggleMusic"));  // off: the battle music again
    EXPECT_EQ(data().isSoundOn, 0);
    EXPECT_EQ(prefs().getInt("sound", -1), 0);
    UiEvents::click(*control("ToggleSfx"));
    EXPECT_EQ(data().isSfxOn, 1);
    EXPECT_EQ(prefs().getInt("sfx", -1), 1);
    UiEvents::click(*control("ToggleSfx"));
    EXPECT_EQ(data().isSfxOn, 0);
    const std::vector<std::string> expected = {"stopBGMusic", "music bgmusic", "stopAllSFX"};
    EXPECT_EQ(sound->calls, expected);
    EXPECT_TRUE(prefs().saveRequested());  // saved at the end of the frame
    runtime->frame();
    Prefs disk;
    disk.open(folder.string());
    EXPECT_EQ(disk.getInt("sound", -1), 0);
    EXPECT_EQ(disk.getInt("sfx", -1), 0);
    // A switch of another name changes nothing.
    bar->OnToggleMusic(*toggle("ToggleSpeed"));
    EXPECT_EQ(sound->calls, expected);
    EXPECT_FALSE(prefs().saveRequested());
}

TEST_F(PanelTopBarTest, StoredSettingsShowOnTheSwitchesWithoutActing) {
    data().isSoundOn = 1;
    data().isSfxOn = 1;
    sound->calls.clear();
    build();
    EXPECT_TRUE(toggle("ToggleMusic")->isOn);
    EXPECT_TRUE(toggle("ToggleSfx")->isOn);
    EXPECT_TRUE(sound->calls.empty());
    EXPECT_FALSE(prefs().hasKey("sound"));
}

TEST_F(PanelTopBarTest, DisablingStopsTheClock) {
    build();
    bar->startClock();
    runFor(2.1);
    bar->setEnabled(false);
    runFor(3);
    EXPECT_EQ(data().timeelaspe, 2);
    bar->setEnabled(true);  // a new battle record and a new clock
    runFor(1.1);
    EXPECT_EQ(data().timeelaspe, 1);
}

}  // namespace
}  // namespace hg
