#include <gtest/gtest.h>

#include <string>

#include "platform/input.hpp"
#include "screens/screens_fixture.hpp"

namespace hg::test {
namespace {

// The back key on the dialogs the scenario scripts cannot reach by a tap, one press each: the
// topmost dialog closes, the ones under it stay.
class BackKeyTest : public ScreensTest {
protected:
    void pressBack() {
        Input::pressKey(Key::Escape);
        frames(1);
    }
};

TEST_F(BackKeyTest, TheUpgradeTipThenTheFreeCrystalsOfferThenTheUpgradeScreenStepBack) {
    loadBattle();
    frames(1);
    data().isWin = true;  // the battle has ended: the upgrade screen has no plain close
    battle.upgrade->setActive(true);
    battle.upgrade->sendMessage("refreshView");
    frames(1);
    ASSERT_TRUE(active("PanelUpGradeTip"));
    pressBack();
    EXPECT_FALSE(active("PanelUpGradeTip"));
    EXPECT_TRUE(active("PanelUpgrade"));

    ASSERT_TRUE(click("PanelUpgrade/btnFreeExp"));
    frames(1);
    ASSERT_TRUE(active("PanelWatchVideo"));
    pressBack();  // the notice: its OK
    EXPECT_FALSE(active("PanelWatchVideo"));
    frames(30);
    ASSERT_TRUE(click("PanelUpgrade/btnFreeExp"));
    ASSERT_TRUE(active("PanelWatchVideo/btnNo"));
    pressBack();  // the offer: its no
    EXPECT_FALSE(active("PanelWatchVideo"));
    EXPECT_FALSE(active("PanelVideo"));
    EXPECT_TRUE(active("PanelUpgrade"));

    pressBack();  // the menu button: back to the start menu through the fade
    EXPECT_EQ(PanelFade::returnType, -1);
    pressBack();  // nothing while the fade runs
    EXPECT_FALSE(active("PanelGameMenu"));
}

TEST_F(BackKeyTest, TheShopClosesAndResumesTheKeptSpeed) {
    loadTitle();
    frames(1);
    data().timeScale = 1.0f;
    Time::setTimeScale(0.0f);
    title.shop->setActive(true);
    frames(1);
    pressBack();
    EXPECT_FALSE(active("PanelBuy"));
    EXPECT_FALSE(active("PanelExit"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    pressBack();  // nothing open: the quit question
    EXPECT_TRUE(active("PanelExit"));
    EXPECT_FALSE(runtime->quitRequested());
}

}  // namespace
}  // namespace hg::test
