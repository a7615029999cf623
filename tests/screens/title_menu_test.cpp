#include <gtest/gtest.h>

#include <string>

#include "screens/panel_main.hpp"
#include "screens/screens_fixture.hpp"
#include "state/stored_progress.hpp"

namespace hg::test {
namespace {

const std::string kLocked = "levelLocked";  // the caption key, shown as itself

class TitleMenuTest : public ScreensTest {
protected:
    // The title scene with this many levels unlocked, its level grid opened by "start".
    void openGrid(int levelPassed) {
        loadTitle();
        frames(1);
        data().levelPassed = levelPassed;
        ASSERT_TRUE(click("PanelMain/btnStart"));
        settleFade();  // to black: the grid opens
        settleFade();  // and back
        ASSERT_TRUE(active("LevelPanel"));
    }
    GameObject* button(int level) const { return obj("LevelPanel/" + std::to_string(level)); }
    // What a level button shows: "locked" (a lock, no number), "won" (its number and a mark) or
    // "next" (its number on the green button).
    std::string look(int level) const {
        GameObject* b = button(level);
        const bool lock = b->child("lockIcon")->activeSelf();
        const bool mark = b->child("wonMark")->activeSelf();
        const bool number = screens::firstText(b)->enabled();
        const std::string sprite = b->getComponent<Image>()->sprite;
        if (lock && !mark && !number && sprite == "button") return "locked";
        if (mark && !lock && number && sprite == "button") return "won";
        if (!lock && !mark && number && sprite == "button_green") return "next";
        return "mixed";
    }
};

TEST_F(TitleMenuTest, StartOpensTheGridInPlaceAndAnUnlockedLevelStartsTheBattleAtOnce) {
    openGrid(4);
    EXPECT_EQ(PanelFade::returnType, 2);
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu");                 // code 2 loads nothing
    EXPECT_FALSE(obj("PanelFade")->getComponent<Image>()->enabled());  // faded back in
    for (int level = 0; level <= 59; ++level) {
        ASSERT_NE(obj("LevelPanel/" + std::to_string(level)), nullptr) << level;
        EXPECT_EQ(textOf("LevelPanel/" + std::to_string(level)), std::to_string(level));
    }
    EXPECT_EQ(obj("LevelPanel/60"), nullptr);  // the 60 levels are 0..59
    for (int level : {0, 3}) EXPECT_EQ(look(level), "won") << level;
    EXPECT_EQ(look(4), "next");
    for (int level : {5, 59}) EXPECT_EQ(look(level), "locked") << level;
    EXPECT_EQ(button(4)->getComponent<Image>()->color, ui::kWhite);  // open levels keep theirs
    EXPECT_NE(button(5)->getComponent<Image>()->color, ui::kWhite);  // locked ones are dimmed

    data().coin = 999;
    ASSERT_TRUE(click("LevelPanel/3"));
    EXPECT_EQ(data().cLevel, 3);
    EXPECT_EQ(data().coin, 200);  // the record is reset for the chosen level
    EXPECT_FALSE(active("LevelPanel"));
    EXPECT_EQ(PanelFade::returnType, 3);
    settleFade();
    EXPECT_EQ(runtime->activeSceneName(), "Game");
    EXPECT_EQ(battleBuilds, 1);
    EXPECT_EQ(data().cLevel, 3);
}

TEST_F(TitleMenuTest, ALockedLevelOnlySaysSo) {
    openGrid(4);
    ASSERT_TRUE(click("LevelPanel/7"));
    EXPECT_EQ(textOf("TipsLevel"), kLocked);
    EXPECT_EQ(data().cLevel, 7);  // kept, though nothing starts
    EXPECT_FALSE(prefs().hasKey(prefkey::levelPassed));
    settleFade();
    EXPECT_TRUE(active("LevelPanel"));
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu");
    EXPECT_EQ(PanelFade::returnType, 2);

    ASSERT_TRUE(click("LevelPanel/2"));  // an unlocked one clears the line
    EXPECT_EQ(textOf("TipsLevel"), " ");
}

TEST_F(TitleMenuTest, TheLastLevelStartsOnceUnlockedAndIsLockedBefore) {
    openGrid(58);
    ASSERT_TRUE(click("LevelPanel/59"));
    EXPECT_EQ(textOf("TipsLevel"), kLocked);
    EXPECT_TRUE(active("LevelPanel"));
    for (int levelPassed : {59, 60}) {  // 60: the last level has been won
        freshRun();
        openGrid(levelPassed);
        ASSERT_TRUE(click("LevelPanel/59")) << levelPassed;
        EXPECT_EQ(data().cLevel, 59);
        EXPECT_FALSE(active("LevelPanel")) << levelPassed;
        EXPECT_EQ(PanelFade::returnType, 3) << levelPassed;
    }
}

TEST_F(TitleMenuTest, SwitchesShowTheStoredStateAndWriteTheStoreWithoutSaving) {
    prefs().setInt(prefkey::sound, 1);  // music muted in an earlier run
    loadTitle();
    frames(1);
    EXPECT_TRUE(obj("ToggleMusic")->getComponent<Toggle>()->isOn);
    EXPECT_FALSE(obj("ToggleSfx")->getComponent<Toggle>()->isOn);
    EXPECT_TRUE(sound->calls.empty());  // showing the state changes nothing

    ASSERT_TRUE(click("PanelMain/ToggleMusic"));  // on -> off: music plays again
    EXPECT_EQ(data().isSoundOn, 0);
    EXPECT_EQ(prefs().getInt(prefkey::sound, -1), 0);
    EXPECT_EQ(sound->count("music bgsound"), 1);
    ASSERT_TRUE(click("PanelMain/ToggleMusic"));
    EXPECT_EQ(data().isSoundOn, 1);
    EXPECT_EQ(prefs().getInt(prefkey::sound, -1), 1);
    EXPECT_EQ(sound->count("stopBGMusic"), 1);

    ASSERT_TRUE(click("PanelMain/ToggleSfx"));
    EXPECT_EQ(data().isSfxOn, 1);
    EXPECT_EQ(prefs().getInt(prefkey::sfx, -1), 1);
    EXPECT_EQ(sound->count("stopAllSFX"), 1);
    EXPECT_FALSE(storedOnDisk().hasKey(prefkey::sfx));  // written, saved at the end of the frame
    frames(1);
    EXPECT_EQ(storedOnDisk().getInt(prefkey::sfx, -1), 1);
    EXPECT_EQ(storedOnDisk().getInt(prefkey::sound, -1), 1);
}

TEST_F(TitleMenuTest, QuitAsksFirstAndYesEndsTheRunWithCodeZero) {
    loadTitle();
    frames(1);
    EXPECT_FALSE(active("PanelExit"));
    ASSERT_TRUE(click("PanelMain/btnQuit"));
    EXPECT_TRUE(active("PanelExit"));
    ASSERT_TRUE(click("PanelExit/btnNo"));
    EXPECT_FALSE(active("PanelExit"));
    EXPECT_FALSE(runtime->quitRequested());

    ASSERT_TRUE(click("PanelMain/btnQuit"));
    ASSERT_TRUE(click("PanelExit/btnYes"));
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_EQ(runtime->exitCode(), 0);
}

TEST_F(TitleMenuTest, CaptionsComeFromTheirKeys) {
    loadTitle();
    frames(1);
    const char* const cases[][2] = {
        {"PanelMain/btnStart", "btnStart"},   {"PanelMain/btnMore", "btnMore"},
        {"PanelMain/btnReview", "btnReview"}, {"PanelMain/btnShop", "itemShop"},
        {"PanelMain/btnGC", "btnGC"},         {"PanelMain/btnQuit", "btnQuit"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(c[0]), c[1]) << c[0];
}

// With no store the buttons that would lead nowhere are not shown; the shop (still built, since
// a store may bring it back) shows its offer, sells nothing and closes.
TEST_F(TitleMenuTest, ButtonsWithNothingToDoAreNotShown) {
    loadTitle();
    frames(1);
    for (const char* button : {"PanelMain/btnShop", "PanelMain/btnMore", "PanelMain/btnReview"}) {
        EXPECT_FALSE(active(button)) << button;
        EXPECT_FALSE(click(button)) << button;
    }
    for (const char* button :
         {"PanelMain/btnStart", "PanelMain/btnGC", "PanelMain/btnQuit", "PanelMain/btnLanguage"})
        EXPECT_TRUE(active(button)) << button;
    EXPECT_FALSE(active("PanelBuy"));
}

TEST_F(TitleMenuTest, TheShopShowsItsOfferAndSellsNothing) {
    loadTitle();
    frames(1);
    data().nSuperBox = 2;
    title.shop->setActive(true);
    frames(1);
    ASSERT_TRUE(active("PanelBuy"));
    EXPECT_EQ(textOf("PanelBuy/bg/Text_title"), "itemShop");
    EXPECT_EQ(textOf("PanelBuy/selbg0/Text_title"), "superSupport");
    EXPECT_EQ(textOf("PanelBuy/selbg0/Text_price"), "price0");
    EXPECT_EQ(textOf("PanelBuy/selbg0/Text_num"), "x2");
    EXPECT_EQ(textOf("PanelBuy/selbg0/btnBuy"), "BUY");
    EXPECT_EQ(textOf("PanelBuy/btnOK"), "btnClose");
    EXPECT_FALSE(active("PanelBuy/btnBuy"));
    EXPECT_FALSE(click("PanelBuy/btnBuy"));
    EXPECT_EQ(data().nSuperBox, 2);

    data().timeScale = 1.0f;
    Time::setTimeScale(0.0f);
    ASSERT_TRUE(click("PanelBuy/btnOK"));
    EXPECT_FALSE(active("PanelBuy"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace hg::test
