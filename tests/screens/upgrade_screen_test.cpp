#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/files.hpp"
#include "screens/panel_upgrade.hpp"
#include "screens/screens_fixture.hpp"
#include "state/stored_progress.hpp"

namespace hg::test {
namespace {

const char* const kRows[] = {"sel0", "sel1", "sel2"};

class UpgradeScreenTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadBattle();
        frames(1);
    }
    // The result screen's left button: activate, then "refreshView".
    void openUpgrade() {
        battle.upgrade->setActive(true);
        battle.upgrade->sendMessage("refreshView");
        frames(1);
    }
    bool plus(int stat) { return click(plusPath(stat)); }
    static std::string plusPath(int stat) {
        return std::string("PanelUpgrade/") + kRows[stat] + "/btnPlus";
    }
    // Whether a tap could reach the plus button of a stat.
    bool plusTappable(int stat) const {
        return obj(plusPath(stat))->getComponent<Button>()->interactable;
    }
    // The plus handler itself, as the button would call it.
    void plusHandler(int stat) { panel().OnPlusClick(*obj(plusPath(stat))); }
    int litLights(int stat) const {
        GameObject* lights = obj(std::string("PanelUpgrade/") + kRows[stat] + "/lights");
        int lit = 0;
        for (std::size_t i = 0; i < lights->childCount(); ++i)
            lit += lights->childAt(i)->getComponent<Image>()->enabled();
        return lit;
    }
    std::string shownPage() const {
        std::string shown;
        for (const char* name : PanelUpgrade::pageNames()) {
            if (active(std::string("PanelUpgrade/") + name))
                shown += shown.empty() ? name : std::string(",") + name;
        }
        return shown;
    }
    PanelUpgrade& panel() const { return *battle.upgrade->getComponent<PanelUpgrade>(); }
};

TEST_F(UpgradeScreenTest, BuyingLevelsPageByPageIsStoredAtOnce) {
    data().nCrystal = 10;
    openUpgrade();
    EXPECT_EQ(shownPage(), "blademanUI");
    EXPECT_EQ(textOf("PanelUpgrade/sel0/lb_type"), "Health");
    EXPECT_EQ(textOf("PanelUpgrade/sel2/lb_type"), "Speed");
    ASSERT_TRUE(click("PanelUpgrade/btnPageRight"));
    ASSERT_TRUE(click("PanelUpgrade/btnPageRight"));
    EXPECT_EQ(shownPage(), "bombmanUI");
    ASSERT_TRUE(plus(0));
    ASSERT_TRUE(plus(0));
    ASSERT_TRUE(plus(2));
    EXPECT_EQ(data().hero2State, (HeroState{2, 0, 1}));
    EXPECT_EQ(prefs().getString(prefkey::heroState(2)), "2_0_1");
    EXPECT_FALSE(prefs().hasKey(prefkey::heroState(0)));  // only the shown hero changed
    EXPECT_EQ(litLights(0), 2);                           // level L lights L stars, level 0 none
    EXPECT_EQ(litLights(1), 0);
    EXPECT_EQ(litLights(2), 1);
    EXPECT_EQ(data().nCrystal, 7);
    EXPECT_EQ(prefs().getInt(prefkey::cystalnum), 7);
    EXPECT_EQ(textOf("PanelUpgrade/coinTab"), "x 7");
    EXPECT_FALSE(storedOnDisk().hasKey(prefkey::heroState(2)));  // written, saved by the buttons

    ASSERT_TRUE(click("PanelUpgrade/btnPageLeft"));  // the rows follow the page
    EXPECT_EQ(shownPage(), "pistolmanUI");
    EXPECT_EQ(litLights(0), 0);
}

// Before, purchases reached the disk only through the screen's buttons: a game closed on this
// screen lost them. Three purchases in one frame make one write, at the end of that frame.
TEST_F(UpgradeScreenTest, PurchasesAreSavedOnceAtTheEndOfTheirFrame) {
    data().nCrystal = 10;
    openUpgrade();
    int writes = 0;
    FileCalls counting;
    counting.rename = [&writes](const char* from, const char* to) {
        ++writes;
        return std::rename(from, to);
    };
    ScopedFileCalls calls(counting);
    ASSERT_TRUE(plus(0));
    ASSERT_TRUE(plus(1));
    ASSERT_TRUE(plus(1));
    EXPECT_EQ(writes, 0);
    frames(1);
    EXPECT_EQ(writes, 1);
    const Prefs disk = storedOnDisk();
    EXPECT_EQ(disk.getString(prefkey::heroState(0)), "1_2_0");
    EXPECT_EQ(disk.getInt(prefkey::cystalnum), 7);
    frames(3);
    EXPECT_EQ(writes, 1);  // nothing new, nothing written
    data().nCrystal = 0;
    ASSERT_TRUE(plus(2));  // no crystal: no purchase
    frames(1);
    EXPECT_EQ(writes, 1);
}

TEST_F(UpgradeScreenTest, AStatStopsAtLevelSixWithoutCharging) {
    data().nCrystal = 3;
    data().hero1State = {0, 5, 0};
    openUpgrade();
    ASSERT_TRUE(click("PanelUpgrade/btnPageRight"));
    ASSERT_TRUE(plus(1));
    EXPECT_EQ(data().hero1State[1], 6);
    EXPECT_EQ(data().nCrystal, 2);
    EXPECT_EQ(litLights(1), 6);
    EXPECT_FALSE(plusTappable(1));  // a full stat's plus cannot be tapped
    EXPECT_TRUE(plusTappable(0));
    prefs().deleteKey(prefkey::cystalnum);
    prefs().deleteKey(prefkey::heroState(1));
    plusHandler(1);
    EXPECT_EQ(data().hero1State[1], 6);
    EXPECT_EQ(data().nCrystal, 2);
    EXPECT_EQ(prefs().getInt(prefkey::cystalnum, -1), 2);  // rewritten all the same
    EXPECT_FALSE(prefs().hasKey(prefkey::heroState(1)));   // the level was not
}

TEST_F(UpgradeScreenTest, WithoutCrystalsAPlusCannotBeTappedAndChangesNothingAtAll) {
    data().nCrystal = 0;
    openUpgrade();
    for (int stat = 0; stat < 3; ++stat) EXPECT_FALSE(plusTappable(stat)) << stat;
    EXPECT_FALSE(plus(0));
    Text* counter = screens::firstText(obj("PanelUpgrade/coinTab"));
    counter->text = "untouched";
    plusHandler(0);
    EXPECT_EQ(data().hero0State, (HeroState{0, 0, 0}));
    EXPECT_EQ(counter->text, "untouched");
    EXPECT_FALSE(prefs().hasKey(prefkey::cystalnum));
    EXPECT_FALSE(prefs().hasKey(prefkey::heroState(0)));

    data().nCrystal = 1;  // crystals from a video: the screen is refreshed and the plus can buy
    battle.upgrade->sendMessage("refreshView");
    EXPECT_TRUE(plusTappable(0));
    ASSERT_TRUE(plus(0));
    for (int stat = 0; stat < 3; ++stat) EXPECT_FALSE(plusTappable(stat)) << stat;
}

TEST_F(UpgradeScreenTest, PagesStopAtBothEndsAndTheShownPageOutlivesClosing) {
    openUpgrade();
    EXPECT_FALSE(active("PanelUpgrade/btnPageLeft"));  // no page before the first
    panel().pageLeft();
    EXPECT_EQ(panel().cpage, 0);
    EXPECT_EQ(textOf("PanelUpgrade/heroName"), "heroName0");
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(click("PanelUpgrade/btnPageRight")) << i;
        EXPECT_TRUE(active("PanelUpgrade/btnPageLeft")) << i;
        EXPECT_EQ(textOf("PanelUpgrade/heroName"), "heroName" + std::to_string(i));
    }
    EXPECT_FALSE(active("PanelUpgrade/btnPageRight"));  // none after the last
    panel().pageRight();
    EXPECT_EQ(panel().cpage, 4);
    EXPECT_EQ(shownPage(), "sawmanUI");
    data().nCrystal = 1;
    battle.upgrade->sendMessage("refreshView");
    ASSERT_TRUE(plus(1));
    ASSERT_TRUE(click("PanelUpgrade/btnClose"));  // OK: saves and closes, the scene stays
    EXPECT_FALSE(active("PanelUpgrade"));
    EXPECT_EQ(storedOnDisk().getString(prefkey::heroState(4)), "0_1_0");
    EXPECT_EQ(PanelFade::returnType, PanelFade::kNoReturn);
    openUpgrade();
    EXPECT_EQ(shownPage(), "sawmanUI");
}

struct ContinueCase {
    const char* what;
    bool won;
    int cLevel;
    const char* caption;  // nullptr: the continue button is hidden
    int cLevelAfter;
};

const ContinueCase continueCases[] = {
    {"after a defeat", false, 4, "btnRetry", 4},
    {"after a victory", true, 4, "NextLevel", 5},
    {"on the last level", true, 59, nullptr, 59},
};

TEST_F(UpgradeScreenTest, TheContinueButtonRetriesOrGoesOnAndSaves) {
    for (const ContinueCase& c : continueCases) {
        freshRun();
        loadBattle();
        frames(1);
        data().cLevel = c.cLevel;
        data().isWin = c.won;
        data().isFail = !c.won;
        data().nCrystal = 1;
        openUpgrade();
        if (!c.caption) {
            EXPECT_FALSE(active("PanelUpgrade/btnContinue")) << c.what;
            EXPECT_TRUE(active("PanelUpgrade/btnTitle")) << c.what;
            continue;
        }
        EXPECT_EQ(textOf("PanelUpgrade/btnContinue"), c.caption) << c.what;
        ASSERT_TRUE(plus(0));
        ASSERT_TRUE(click("PanelUpgrade/btnContinue")) << c.what;
        EXPECT_EQ(PanelFade::returnType, 3) << c.what;
        EXPECT_EQ(data().cLevel, c.cLevelAfter) << c.what;
        EXPECT_EQ(storedOnDisk().getString(prefkey::heroState(0)), "1_0_0") << c.what;
    }
}

struct LevelMenuCase {
    const char* what;
    bool won;
    int cLevel;
    const char* caption;  // nullptr: the continue button is hidden
};

// In a scene named "LevelMenu" the continue button reads "close"; a defeat still reads "retry"
// and the last level still hides it.
const LevelMenuCase levelMenuCases[] = {
    {"after a victory", true, 4, "btnClose"},
    {"after a defeat", false, 4, "btnRetry"},
    {"on the last level", true, 59, nullptr},
};

TEST_F(UpgradeScreenTest, InALevelMenuSceneTheContinueButtonClosesUnlessItRetries) {
    for (const LevelMenuCase& c : levelMenuCases) {
        freshRun();
        runtime->registerScene("LevelMenu", [this](Runtime& rt) { buildBattleScene(rt); });
        runtime->loadSceneNow("LevelMenu");
        frames(1);
        ASSERT_EQ(Runtime::current().activeSceneName(), "LevelMenu") << c.what;
        data().cLevel = c.cLevel;
        data().isWin = c.won;
        data().isFail = !c.won;
        openUpgrade();
        if (!c.caption) {
            EXPECT_FALSE(active("PanelUpgrade/btnContinue")) << c.what;
            continue;
        }
        EXPECT_TRUE(active("PanelUpgrade/btnContinue")) << c.what;
        EXPECT_EQ(textOf("PanelUpgrade/btnContinue"), c.caption) << c.what;
    }
}

TEST_F(UpgradeScreenTest, TheTitleButtonSavesAndReloadsToTheStartMenu) {
    data().cLevel = 8;
    data().nCrystal = 2;
    openUpgrade();
    ASSERT_TRUE(plus(2));
    ASSERT_TRUE(click("PanelUpgrade/btnTitle"));
    EXPECT_EQ(PanelFade::returnType, -1);
    EXPECT_EQ(data().cLevel, 8);
    EXPECT_EQ(storedOnDisk().getInt(prefkey::cystalnum), 1);
    EXPECT_EQ(textOf("PanelUpgrade/btnTitle"), "btnTitle");
    EXPECT_EQ(textOf("PanelUpgrade/btnFreeExp"), "FREEEXP");
}

TEST_F(UpgradeScreenTest, TheTipShowsOnTheFirstOpeningOnlyOnceSaved) {
    openUpgrade();
    ASSERT_TRUE(active("PanelUpGradeTip"));
    EXPECT_EQ(textOf("PanelUpGradeTip/myTxt"), "purchaseTip");
    ASSERT_TRUE(click("PanelUpGradeTip/btnClose"));
    EXPECT_FALSE(active("PanelUpGradeTip"));
    EXPECT_EQ(prefs().getInt(prefkey::upgradeTipShown), 1);
    ASSERT_TRUE(click("PanelUpgrade/btnClose"));  // saves the store

    restart();  // a later run of the game
    registerScenes();
    loadBattle();
    frames(1);
    openUpgrade();
    EXPECT_TRUE(active("PanelUpgrade"));
    EXPECT_FALSE(active("PanelUpGradeTip"));
}

// One state at a time: the notice with OK while no video can be shown, the offer with yes and
// no once one is ready; a video watched to the end pays two crystals.
TEST_F(UpgradeScreenTest, TheFreeCrystalsOfferShowsOneStateAtATime) {
    openUpgrade();
    ASSERT_TRUE(click("PanelUpgrade/btnFreeExp"));
    frames(1);
    ASSERT_TRUE(active("PanelWatchVideo"));
    EXPECT_EQ(textOf("PanelWatchVideo/title"), "videoRewardTip");
    EXPECT_EQ(textOf("PanelWatchVideo/notCachedTitle"), "adsNotReady");
    EXPECT_EQ(textOf("PanelWatchVideo/btnYes"), "btnYes");
    EXPECT_EQ(textOf("PanelWatchVideo/btnOK"), "btnOK");
    const auto shown = [this](const char* part) {
        return active(std::string("PanelWatchVideo/") + part);
    };
    EXPECT_TRUE(shown("notCachedTitle") && shown("btnOK"));
    EXPECT_FALSE(shown("title") || shown("btnYes") || shown("btnNo"));
    frames(30);  // the stand-in is ready half a second after the offer set it up
    EXPECT_TRUE(shown("title") && shown("btnYes") && shown("btnNo"));
    EXPECT_FALSE(shown("notCachedTitle") || shown("btnOK"));
    ASSERT_TRUE(click("PanelWatchVideo/btnNo"));
    EXPECT_FALSE(active("PanelWatchVideo"));
    EXPECT_EQ(data().nCrystal, 0);

    ASSERT_TRUE(click("PanelUpgrade/btnFreeExp"));
    ASSERT_TRUE(click("PanelWatchVideo/btnYes"));
    EXPECT_FALSE(active("PanelWatchVideo"));
    EXPECT_TRUE(active("PanelVideo"));
    frames(301);
    EXPECT_EQ(data().nCrystal, 2);
    EXPECT_EQ(storedOnDisk().getInt(prefkey::cystalnum, -1), 2);
}

}  // namespace
}  // namespace hg::test
