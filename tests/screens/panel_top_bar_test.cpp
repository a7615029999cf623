/*
 * Builds the battle's top bar as a small object tree and checks its labels, clock, lock images,
 * speed switch, sound switches and menu button. Enabling the bar starts a new battle record, so a
 * test that needs other values writes them after build() and calls refreshView() or runs frames.
 * Speed lives in two places, the runtime's time scale in force and data().timeScale as the one to
 * return to, and the speed tests compare both. The clock counts in game time and waits for
 * startClock().
 */
#include "screens/panel_top_bar.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.hpp"
#include "platform/input.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_pause.hpp"

namespace hg {
namespace {

// The top bar as the battle scene lays it out: "mainbg" with its labels, switches and menu
// button, the super box button elsewhere, and the lock images bound by the scene.
class PanelTopBarTest : public test::BattleTest {
protected:
    void build(bool enabled = true) {
        GameObject* panel = object("PanelTopBar");
        // Kept inactive while the tree is built, because enabling the bar fills its labels, which
        // must exist by then.
        panel->setActive(false);
        GameObject* bg = object("mainbg", {}, panel);
        for (const char* name : {"TextCoin", "TextPeople", "TextRage", "TextTime"}) {
            object(name, {}, bg)->addComponent<Text>();
        }
        addToggle(bg, "ToggleSpeed", "upSpeed", panel);
        object("TextSpeed", {}, bg->child("ToggleSpeed"))->addComponent<Text>();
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
        // Addresses of the bar's fields in the order of lockNames, so one loop creates and binds
        // the seven pairs; both lists must keep the same order and length.
        Handle<GameObject>* fields[] = {&bar->lock1, &bar->lock2, &bar->lock3,      &bar->lock4,
                                        &bar->lock5, &bar->lock6, &bar->locksupport};
        for (int i = 0; i < 7; ++i) *fields[i] = object(lockNames[i]);
        menu = object("PanelGameMenu");
        menu->setActive(false);
        bar->panelGameMenu = menu;
        if (enabled) panel->setActive(true);
    }

    // The toggle reports a change by sending the message to the target; the Background image is
    // the icon the bar hides while the speed switch is on.
    void addToggle(GameObject* parent, const std::string& name, const std::string& message,
                   GameObject* target) {
        GameObject* o = object(name, {}, parent);
        object("Background", {}, o)->addComponent<Image>();
        auto* toggle = o->addComponent<Toggle>();
        toggle->target = target;
        toggle->message = message;
    }

    // Looks under mainBG, which the fixture does not assign, so this and the two lookups below
    // work once the bar has found it.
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
    // Not part of the record that is reset: the box still shows x4 after enabling.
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
    // Minutes are the whole sixties and are not cut at two digits: 65 is 1 and 5, shown 01:05,
    // while 6000 gives 100:00 with no hours.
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
    // 0.9 + 1.2 is 2.1 s, so two counts; a second clock running beside the first would have made
    // four.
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
    // The flag alone stops the count while game time runs on; a time scale of 0 below stops it
    // without the flag.
    data().isPause = true;
    runFor(5);
    EXPECT_EQ(data().timeelaspe, 60);
    data().isPause = false;
    runtime->setTimeScale(0);
    runFor(5);
    EXPECT_EQ(data().timeelaspe, 60);
    runtime->setTimeScale(1);
    // The ten paused seconds are not made up: 60 and 5 more give 65, shown 01:05.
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
    // Level 1 opens lock1, lock4 and locksupport, level 2 also lock2 and lock5, level 3 the
    // remaining two. Level -1 is treated like 0.
    const Case cases[] = {
        {0, "xxxxxxx"}, {1, ".xx.xx."}, {2, "..x..x."}, {3, "......."}, {-1, "xxxxxxx"}};
    for (const Case& c : cases) {
        // A new scene brings back the seven visible locks, so a row does not inherit what the one
        // before has hidden.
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

// --- The speed switch and the speed key -------------------------------------------------------

TEST(PanelTopBarSpeed, TapKeyAndLabelOfEachSpeed) {
    struct Case {
        float speed;
        float afterTap;  // 2× from normal speed or slower, else back to normal
        float afterKey;  // 1×, 2×, 4×, then 1× again
        const char* text;
    };
    // The key goes to the next of 1, 2 and 4 above the present speed, so 0.5 gives 1 and 3 gives
    // 4; from 4 upwards it wraps to 1. The text drops a zero fraction but keeps 0.5.
    const Case cases[] = {
        {1.0f, 2.0f, 2.0f, "1×"},   {2.0f, 1.0f, 4.0f, "2×"}, {4.0f, 1.0f, 1.0f, "4×"},
        {0.5f, 2.0f, 1.0f, "0.5×"}, {3.0f, 1.0f, 4.0f, "3×"}, {100.0f, 1.0f, 1.0f, "100×"},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PanelTopBar::speedAfterTap(c.speed), c.afterTap) << c.speed;
        EXPECT_FLOAT_EQ(PanelTopBar::speedAfterKey(c.speed), c.afterKey) << c.speed;
        EXPECT_EQ(PanelTopBar::speedText(c.speed), c.text) << c.speed;
    }
}

class PanelTopBarSpeedTest : public PanelTopBarTest {
protected:
    // The switch shows `speed`: on above 1×, its icon hidden while on, its label the speed.
    void expectShown(float speed, const std::string& where) {
        GameObject* speedSwitch = control("ToggleSpeed");
        bool on = speed > 1.0f;
        EXPECT_EQ(toggle("ToggleSpeed")->isOn, on) << where;
        EXPECT_EQ(speedSwitch->child("Background")->getComponent<Image>()->enabled(), !on) << where;
        EXPECT_EQ(speedSwitch->child("TextSpeed")->getComponent<Text>()->text,
                  PanelTopBar::speedText(speed))
            << where;
    }
    void pressF() {
        // The press needs a frame before the bar takes it up, whereas a tap acts inside the click
        // itself.
        Input::pressKey(Key::F);
        runtime->frame(1.0f / 60.0f);
    }
};

TEST_F(PanelTopBarSpeedTest, TheSwitchGoesToDoubleSpeedAndBack) {
    build();
    expectShown(1.0f, "a new battle");
    const float after[] = {2.0f, 1.0f, 2.0f, 1.0f};
    for (float speed : after) {
        ASSERT_TRUE(UiEvents::click(*control("ToggleSpeed")));
        EXPECT_FLOAT_EQ(runtime->timeScale(), speed);
        EXPECT_FLOAT_EQ(data().timeScale, speed) << "the speed to return to";
        expectShown(speed, "after a tap");
    }
}

TEST_F(PanelTopBarSpeedTest, TheKeyCyclesThroughTheSpeedsAndATapAtFourTimesReturnsToNormal) {
    build();
    // From 1× the steps are 2, 4, 1, 2, 4; ending on 4 sets up the tap, which falls to 1 and not
    // 2.
    for (float speed : {2.0f, 4.0f, 1.0f, 2.0f, 4.0f}) {
        pressF();
        EXPECT_FLOAT_EQ(runtime->timeScale(), speed);
        EXPECT_FLOAT_EQ(data().timeScale, speed);
        expectShown(speed, "after F");
    }
    ASSERT_TRUE(UiEvents::click(*control("ToggleSpeed")));
    EXPECT_FLOAT_EQ(runtime->timeScale(), 1.0f);
    expectShown(1.0f, "a tap at 4×");
}

TEST_F(PanelTopBarSpeedTest, DuringAPauseOnlyTheSpeedToReturnToChanges) {
    build();
    pressF();
    pressF();  // 4×
    // Opening the menu stores 4 and puts 0 in force, so from here the switch must show the stored
    // speed.
    ASSERT_TRUE(UiEvents::click(*control("btnGameMenu")));
    EXPECT_FLOAT_EQ(runtime->timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(data().timeScale, 4.0f);
    expectShown(4.0f, "paused at 4×");
    // The steps go on from the stored speed: the key takes 4 to 1, the tap 1 to 2, and resuming
    // puts that 2 in force.
    pressF();
    EXPECT_FLOAT_EQ(runtime->timeScale(), 0.0f) << "still paused";
    EXPECT_FLOAT_EQ(data().timeScale, 1.0f);
    expectShown(1.0f, "F during the pause");
    ASSERT_TRUE(UiEvents::click(*control("ToggleSpeed")));
    EXPECT_FLOAT_EQ(runtime->timeScale(), 0.0f) << "still paused";
    EXPECT_FLOAT_EQ(data().timeScale, 2.0f);
    expectShown(2.0f, "a tap during the pause");
    gamepause::resumeKeptSpeed();  // what every screen that resumes does
    EXPECT_FLOAT_EQ(runtime->timeScale(), 2.0f);
}

// However the speed changed (a screen that resets it, a script), the switch shows it by the next
// frame; a new battle record starts at normal speed and says so.
TEST_F(PanelTopBarSpeedTest, TheSwitchFollowsTheSpeedInForce) {
    build();
    runtime->setTimeScale(4.0f);
    runtime->frame(1.0f / 60.0f);
    expectShown(4.0f, "set from outside");
    runtime->setTimeScale(1.0f);
    runtime->frame(1.0f / 60.0f);
    expectShown(1.0f, "back to normal from outside");
    runtime->setTimeScale(2.0f);
    runtime->frame(1.0f / 60.0f);
    bar->gameObject()->setActive(false);
    // Changed while the bar is off and with no frame afterwards, so the 1× below has to come from
    // enabling itself.
    runtime->setTimeScale(1.0f);
    bar->gameObject()->setActive(true);
    EXPECT_FLOAT_EQ(data().timeScale, 1.0f);
    expectShown(1.0f, "a new battle");
}

TEST_F(PanelTopBarTest, MenuButtonStoresTheSpeedAndPauses) {
    build();
    // Not a speed the switch can pick, so a stored 0.5 must have been read from the runtime at the
    // click.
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
    // Despite the name, 1 means the switch is on and the music silent; isSfxOn works the same way.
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
    // Three calls for four clicks: unmuting the effects starts nothing, while unmuting the music
    // plays it again.
    const std::vector<std::string> expected = {"stopBGMusic", "music bgmusic", "stopAllSFX"};
    EXPECT_EQ(sound->calls, expected);
    EXPECT_TRUE(prefs().saveRequested());  // saved at the end of the frame
    runtime->frame();
    // A second store opened on the same folder sees what the frame wrote to disk, not values still
    // in memory.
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
    // Setting the switches must not run OnToggleMusic: it would stop sounds and write the keys,
    // and neither has happened.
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
    // The count restarts from 0 without another startClock(): 1.1 s give 1, where a continued
    // count would give 3.
    bar->setEnabled(true);  // a new battle record and a new clock
    runFor(1.1);
    EXPECT_EQ(data().timeelaspe, 1);
}

}  // namespace
}  // namespace hg
