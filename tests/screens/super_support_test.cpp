/*
 * Plays the super support panel's flows in a battle running at double speed: paying with a box,
 * declining, and finishing, skipping or failing the rewarded video. openSupport() sets the box
 * count, pauses and opens the panel; a test then clicks a button or calls onAdsFinish() and checks
 * boxes, panels and time scale. Game time stands still meanwhile, so waiting is done in unscaled
 * time. Ad settings have to be in place before the panel first opens, because that is when it
 * starts and registers with the service.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui_order.hpp"
#include "screens/panel_confirm_support.hpp"
#include "screens/screens_fixture.hpp"
#include "state/game_pause.hpp"
#include "state/stored_progress.hpp"

namespace hg::test {
namespace {

class SuperSupportTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadBattle();
        // Starts the objects that are active. The support panel is hidden and starts only when a
        // test opens it.
        frames(1);
    }
    // What the "superBox" button does at double speed: pause keeping the speed, open, refresh.
    void openSupport(int boxes) {
        // Set before "refreshView", which chooses between the yes and the video button by this
        // count.
        data().nSuperBox = boxes;
        // Double speed tells a resume at the kept speed (2) from a plain reset to 1.
        Time::setTimeScale(2.0f);
        gamepause::pauseKeepingSpeed();
        battle.confirmSupport->setActive(true);
        battle.confirmSupport->sendMessage("refreshView");
        frames(1);
    }
    // A button not on offer stays active and only has its image and caption switched off, so
    // active() could not tell the two apart.
    static bool shown(const std::string& button) {
        GameObject* o = obj("PanelConfirmSupport/" + button);
        return o->getComponent<Image>()->enabled() && screens::firstText(o)->enabled();
    }
    // Frames until this much unscaled time has passed; game time stands still while paused.
    void unscaled(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    PanelConfirmSupport& panel() const {
        return *battle.confirmSupport->getComponent<PanelConfirmSupport>();
    }
};

TEST_F(SuperSupportTest, ABoxPaysCoinsAndRageRefreshesSavesAndResumes) {
    data().coin = 300;
    data().rage = 50;
    openSupport(2);
    EXPECT_EQ(textOf("PanelConfirmSupport/txt_title"), "askSupport");
    EXPECT_EQ(textOf("PanelConfirmSupport/txt_context"), "supportRule");
    EXPECT_TRUE(shown("btnYes"));
    EXPECT_FALSE(shown("btnBuy"));
    ASSERT_TRUE(click("PanelConfirmSupport/btnYes"));
    EXPECT_EQ(data().nSuperBox, 1);
    // A box pays 2000 of each: 300 + 2000 = 2300 coins and 50 + 2000 = 2050 rage.
    EXPECT_EQ(data().coin, 2300);
    EXPECT_EQ(data().rage, 2050);
    EXPECT_EQ(textOf("superBox"), "x1");  // the top bar refreshed the button's count
    // The mask is built with a fill of 0, so the full value comes from using the box.
    EXPECT_EQ(obj("superBox/iconmask")->getComponent<Image>()->fillAmount, 1.0f);
    // No frame has run since the click, so the panel itself must have saved. The default of -1
    // would show a missing key.
    EXPECT_EQ(storedOnDisk().getInt(prefkey::nSuperBox, -1), 1);
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_FALSE(active("PanelConfirmSupport"));
}

// Yes and the video take turns in one place beside no: a tap there reaches the one shown.
TEST_F(SuperSupportTest, ATapWhereYesAndTheVideoTakeTurnsReachesTheOneShown) {
    const UiBox place = uiBoxOf(*obj("PanelConfirmSupport/btnYes"));
    const UiBox video = uiBoxOf(*obj("PanelConfirmSupport/btnBuy"));
    const UiBox no = uiBoxOf(*obj("PanelConfirmSupport/btnNo"));
    EXPECT_FLOAT_EQ(video.centreX, place.centreX);
    EXPECT_FLOAT_EQ(video.centreY, place.centreY);
    // If yes is centred at 640 - d and no at 640 + d, the sum is 1280 for any d.
    EXPECT_FLOAT_EQ(place.centreX + no.centreX, 2 * 640.0f);  // the pair is centred
    for (int boxes : {2, 0}) {
        openSupport(boxes);
        GameObject* hit = UiEvents::hitTest({place.centreX, place.centreY});
        ASSERT_NE(hit, nullptr) << boxes;
        EXPECT_EQ(hit->name(), boxes > 0 ? "btnYes" : "btnBuy");
        // Closed directly, so nothing resumes; the next openSupport() sets the speed to 2 again
        // before it pauses, or a speed of 0 would be kept.
        battle.confirmSupport->setActive(false);
    }
}

TEST_F(SuperSupportTest, WithoutABoxTheVideoIsOfferedAndYesOnlyResumes) {
    data().coin = 300;
    openSupport(0);
    EXPECT_EQ(textOf("PanelConfirmSupport/txt_title"), "NoSupport");
    EXPECT_EQ(textOf("PanelConfirmSupport/txt_context"), "UseSupport");
    EXPECT_EQ(textOf("PanelConfirmSupport/btnBuy"), "Shop");
    EXPECT_FALSE(shown("btnYes"));
    EXPECT_TRUE(shown("btnBuy"));
    ASSERT_TRUE(click("PanelConfirmSupport/btnYes"));  // hidden, but a click still lands
    EXPECT_EQ(data().coin, 300);
    EXPECT_EQ(data().nSuperBox, 0);
    EXPECT_EQ(Time::timeScale(), 2.0f);
}

TEST_F(SuperSupportTest, NoResumesWithoutUsingABox) {
    openSupport(2);
    ASSERT_TRUE(click("PanelConfirmSupport/btnNo"));
    EXPECT_EQ(data().nSuperBox, 2);
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_FALSE(active("PanelConfirmSupport"));
}

TEST_F(SuperSupportTest, AVideoWatchedToTheEndEarnsABoxAndResumes) {
    openSupport(0);
    unscaled(0.5);  // the stand-in needs half a second after initialising
    ASSERT_TRUE(click("PanelConfirmSupport/btnBuy"));
    EXPECT_FALSE(active("PanelConfirmSupport"));
    ASSERT_TRUE(active("PanelVideo"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The two waits bracket a five-second video: 294 frames (4.9 s) are too few, and 12 more make
    // 306, past the 300 that five seconds take.
    unscaled(4.9);
    EXPECT_TRUE(active("PanelVideo"));
    EXPECT_EQ(data().nSuperBox, 0);
    unscaled(0.2);
    EXPECT_FALSE(active("PanelVideo"));
    EXPECT_EQ(data().nSuperBox, 1);
    EXPECT_EQ(textOf("superBox"), "x1");
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_EQ(storedOnDisk().getInt(prefkey::nSuperBox, -1), 1);
}

TEST_F(SuperSupportTest, ASkippedVideoEarnsNothingAndTheBattleGoesOnAtItsSpeed) {
    openSupport(0);
    unscaled(1.0);
    ASSERT_TRUE(click("PanelConfirmSupport/btnBuy"));
    unscaled(2.0);
    EXPECT_EQ(Time::timeScale(), 0.0f);  // paused while the video plays
    ASSERT_TRUE(click("PanelVideo/btnSkip"));
    EXPECT_FALSE(active("PanelVideo"));
    EXPECT_EQ(Time::timeScale(), 2.0f);
    // Longer than what was left of the video, so a reward still pending after the skip would show
    // up here.
    unscaled(5.0);
    EXPECT_EQ(data().nSuperBox, 0);
}

TEST_F(SuperSupportTest, ANotYetReadyVideoIsNotShownAndTheTipSaysWhy) {
    openSupport(0);
    // Only the single frame of openSupport() has passed, about 0.017 s of the half second needed.
    ASSERT_TRUE(click("PanelConfirmSupport/btnBuy"));  // at once: not ready yet
    EXPECT_FALSE(active("PanelVideo"));
    EXPECT_FALSE(active("PanelConfirmSupport"));
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_TRUE(active("PanelTip"));
    EXPECT_EQ(textOf("PanelTip"), "videoNotReady");
    // Half a second to get ready and five to play make 5.5 s, so a video started late would have
    // paid by now.
    unscaled(6.0);
    EXPECT_EQ(data().nSuperBox, 0);
}

TEST_F(SuperSupportTest, AFailedVideoResumesAtTheKeptSpeed) {
    openSupport(0);
    panel().onAdsFinish("rewardedVideo", ShowResult::Failed);
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_EQ(data().nSuperBox, 0);
}

TEST_F(SuperSupportTest, AFailingServiceNeverShowsAVideo) {
    // The second field makes the service fail. It is set before the panel opens, so the panel
    // starts against the failing service.
    setAdsSettings(AdsSettings{"", true});
    openSupport(0);
    // Four times the usual half second, so the service is not merely still getting ready.
    unscaled(2.0);
    EXPECT_FALSE(adsService().isReady("rewardedVideo"));
    ASSERT_TRUE(click("PanelConfirmSupport/btnBuy"));
    EXPECT_FALSE(active("PanelVideo"));
    EXPECT_EQ(data().nSuperBox, 0);
}

TEST_F(SuperSupportTest, AFinishedVideoPaysForAnyOtherPlacementWhileThePanelIsHidden) {
    openSupport(2);
    ASSERT_TRUE(click("PanelConfirmSupport/btnNo"));
    // Called directly, as the service would call its listener. The panel has been opened once and
    // closed with no, which costs nothing: 2 boxes become 3.
    panel().onAdsFinish("elsewhere", ShowResult::Finished);
    EXPECT_EQ(data().nSuperBox, 3);
    panel().onAdsFinish("rewardedVideo", ShowResult::Failed);
    panel().onAdsFinish("rewardedVideo", ShowResult::Skipped);
    EXPECT_EQ(data().nSuperBox, 3);
    panel().onAdsFinish("crystalVideo", ShowResult::Finished);  // pays its crystals, no box
    EXPECT_EQ(data().nSuperBox, 3);
}

TEST_F(SuperSupportTest, ThePanelListensFromItsStartUntilItIsDestroyed) {
    EXPECT_EQ(AdsStandin::instance().listenerCount(), 0u);  // never opened: never registered
    setAdsSettings(AdsSettings{"4242", false});
    openSupport(1);
    EXPECT_EQ(AdsStandin::instance().listenerCount(), 1u);
    EXPECT_EQ(AdsStandin::instance().gameId(), "4242");  // the setting reaches the service
    ASSERT_TRUE(click("PanelConfirmSupport/btnNo"));
    EXPECT_EQ(AdsStandin::instance().listenerCount(), 1u);  // hidden, still listening
    runtime->destroy(battle.confirmSupport);
    // Gives the runtime a frame to carry out the destruction before the listeners are counted.
    frames(1);
    EXPECT_EQ(AdsStandin::instance().listenerCount(), 0u);
}

}  // namespace
}  // namespace hg::test
