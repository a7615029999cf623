/*
 * Clicks through the start menu and checks what it hands on: the level to play, the wave
 * generator, the tutorial and tip panels, the top bar and the fade. The fixture puts recording
 * listeners where those panels would be, so a test reads back what the menu sent or switched on. A
 * test sets the game data and the fade's return code first, then calls build(), because the menu
 * acts on them when it starts in that frame.
 */
#include "screens/panel_start_menu.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.hpp"
#include "battle/enemy_hp_bar.hpp"
#include "battle/level_generator.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/panel_fade.hpp"

namespace hg {
namespace {

using test::Listener;

// The start menu with its five buttons and question, a fade stand-in, the tutorial and tip
// panels, the top bar and the (disabled) wave generator on "enemy".
class PanelStartMenuTest : public test::BattleTest {
protected:
    void populate() override {
        // The code is static and outlives a test; a 3 left behind would make the next menu skip
        // itself.
        PanelFade::returnType = PanelFade::kNoReturn;
        topBar = listener("PanelTopBar");
        waves = object("enemy", {7.5f, 0, 0})->addComponent<LevelGenerator>();
        // Held disabled, so that enabled() later tells whether the menu has started the battle.
        waves->setEnabled(false);
        fade = listener("PanelFade");
        tutor = listener("PanelTutor");
        tip = listener("PanelTip");
        tutor->gameObject()->setActive(false);
        tip->gameObject()->setActive(false);
    }

    // Builds the menu; it starts in the coming frame.
    void build(bool bindPanels = true) {
        menu = object("PanelStartMenu");
        panel = menu->addComponent<PanelStartMenu>();
        panel->btnStart = button("btnStart");
        panel->btnCon = button("btnContinue");
        panel->btnChooseLevel = button("btnChooseLevel");
        panel->btnYes = button("btnYes");
        panel->btnNo = button("btnNo");
        panel->gameText = object("gameText", {}, menu)->addComponent<Text>();
        panel->btnYes->setActive(false);
        panel->btnNo->setActive(false);
        panel->gameText->gameObject()->setActive(false);
        panel->panelFade = fade->gameObject();
        if (bindPanels) {
            panel->panelTutor = tutor->gameObject();
            panel->panelTip = tip->gameObject();
        }
        runtime->frame();
    }

    GameObject* button(const std::string& name) {
        GameObject* o = object(name, {}, menu);
        object("Text", {}, o)->addComponent<Text>();
        o->addComponent<Button>()->target = menu;
        return o;
    }

    // Reads the six switches as one string in the order of the list, x for active: xxx... is the
    // plain menu, ...xxx the question. It looks at the objects' own flags, so hiding the whole
    // menu does not change it.
    std::string shown() const {
        std::string out;
        for (const char* name :
             {"btnStart", "btnContinue", "btnChooseLevel", "btnYes", "btnNo", "gameText"}) {
            out += menu->child(name)->activeSelf() ? 'x' : '.';
        }
        return out;
    }

    void click(const std::string& name) {
        ASSERT_TRUE(UiEvents::click(*menu->child(name))) << name;
    }

    Listener* topBar = nullptr;
    LevelGenerator* waves = nullptr;
    Listener* fade = nullptr;
    Listener* tutor = nullptr;
    Listener* tip = nullptr;
    GameObject* menu = nullptr;
    PanelStartMenu* panel = nullptr;
};

TEST_F(PanelStartMenuTest, CaptionsComeFromTheirKeys) {
    build();
    // Without language tables a caption shows its key.
    EXPECT_EQ(menu->child("btnStart")->child("Text")->getComponent<Text>()->text, "btnStart");
    EXPECT_EQ(menu->child("btnContinue")->child("Text")->getComponent<Text>()->text, "btnContinue");
    EXPECT_EQ(menu->child("btnYes")->child("Text")->getComponent<Text>()->text, "btnYes");
    EXPECT_EQ(menu->child("btnNo")->child("Text")->getComponent<Text>()->text, "btnNo");
    EXPECT_EQ(panel->gameText->text, "startTip");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(waves->enabled());
}

TEST_F(PanelStartMenuTest, StartAsksThenNoTakesItBackWithoutTheLevelButton) {
    build();
    EXPECT_EQ(shown(), "xxx...");
    click("btnStart");
    EXPECT_EQ(shown(), "...xxx");
    click("btnNo");
    // The level button stays hidden after No, so the menu comes back as xx.... and not as the
    // first xxx....
    EXPECT_EQ(shown(), "xx....");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(waves->enabled());
}

TEST_F(PanelStartMenuTest, YesStartsANewGameWithTheTutorialAndWaves) {
    data().cLevel = 5;
    data().levelPassed = 7;
    build();
    click("btnStart");
    click("btnYes");
    EXPECT_EQ(data().cLevel, 0);
    EXPECT_EQ(data().levelPassed, 0);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(tutor->gameObject()->activeSelf());
    EXPECT_FALSE(tip->gameObject()->activeSelf());  // the level's name waits for the tutorial
    EXPECT_EQ(tip->showLevels, 0);
    EXPECT_TRUE(waves->enabled());
    EXPECT_EQ(topBar->refreshes, 1);
    runFor(5.1);  // the waves run from the generator's start
    EXPECT_EQ(waves->nGameTime, 1);
}

TEST_F(PanelStartMenuTest, ContinuePlaysTheHighestUnlockedLevel) {
    data().levelPassed = 4;
    // The bar has to exist before build(), so that it starts in the same frame and takes its level
    // 0 strength.
    auto* enemyBase = object("enemyhppbr")->addComponent<EnemyHpBar>();
    build();
    ASSERT_EQ(enemyBase->OriginHP, 230);  // set up for level 0 when the scene started
    click("btnContinue");
    EXPECT_EQ(data().cLevel, 4);
    // Going from level 0 to 4 sets the base up again, 230 to 5000, with HP filled to match.
    EXPECT_EQ(enemyBase->OriginHP, 5000);
    EXPECT_EQ(enemyBase->HP, 5000);
    EXPECT_FALSE(tutor->gameObject()->activeSelf());  // the tutorial is level 0's
    EXPECT_EQ(tip->showLevels, 1);
    EXPECT_TRUE(waves->enabled());
}

TEST_F(PanelStartMenuTest, ContinueWithoutBoundPanelsStillStartsTheBattle) {
    data().levelPassed = 0;
    build(false);
    click("btnContinue");
    // Level 0 would open the tutorial if it were bound; unbound, it is passed over and the battle
    // still begins.
    EXPECT_FALSE(tutor->gameObject()->activeSelf());
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    EXPECT_TRUE(waves->enabled());
    EXPECT_EQ(topBar->refreshes, 1);
}

TEST_F(PanelStartMenuTest, ChooseLevelFadesToTheGridAndRestoresTheSpeed) {
    build();
    // Switched off first, so finding it active below is the click's doing.
    fade->gameObject()->setActive(false);
    // Only the stored speed is set, so a runtime speed of 2 after the click comes from here.
    data().timeScale = 2;
    click("btnChooseLevel");
    EXPECT_TRUE(fade->gameObject()->activeSelf());
    EXPECT_EQ(fade->returnCodes, std::vector<int>{2});
    EXPECT_FLOAT_EQ(runtime->timeScale(), 2.0f);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(waves->enabled());
}

TEST_F(PanelStartMenuTest, ReturnCodeThreeSkipsTheMenu) {
    // Set after populate() cleared it and before build(), since the menu checks it on starting.
    PanelFade::returnType = 3;
    // Level 6 is played as it stands, not replaced by the highest unlocked one; being above 0 it
    // brings the tip, not the tutorial.
    data().cLevel = 6;
    build();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(data().cLevel, 6);
    EXPECT_TRUE(waves->enabled());
    EXPECT_EQ(tip->showLevels, 1);
    EXPECT_FALSE(tutor->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hg
