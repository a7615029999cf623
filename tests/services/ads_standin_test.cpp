#include "services/ads_standin.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "screens/screens_fixture.hpp"

namespace hg::test {
namespace {

const char* resultName(ShowResult r) {
    switch (r) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "?";
}

// Records every callback in order.
class Recorder : public AdsListener {
public:
    std::vector<std::string> calls;
    void onAdsReady(const std::string& p) override { calls.push_back("ready " + p); }
    // The message is dropped, so the tests compare that an error came and when, not its wording.
    void onAdsError(const std::string&) override { calls.push_back("error"); }
    void onAdsStart(const std::string& p) override { calls.push_back("start " + p); }
    void onAdsFinish(const std::string& p, ShowResult r) override {
        calls.push_back("finish " + p + " " + resultName(r));
    }
};

class AdsStandinTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        loadBattle();
        Time::setTimeScale(0.0f);  // everything here runs on unscaled time
    }
    void TearDown() override {
        ads().removeListener(&recorder);
        ScreensTest::TearDown();
    }
    void start() {
        ads().initialize("1234", false);
        ads().addListener(&recorder);
    }
    static AdsStandin& ads() { return AdsStandin::instance(); }
    Recorder recorder;
};

TEST_F(AdsStandinTest, ReadyHalfASecondAfterInitialisingEvenWhilePaused) {
    start();
    EXPECT_FALSE(ads().isReady("rewardedVideo"));
    frames(29);
    EXPECT_FALSE(ads().isReady("rewardedVideo"));
    EXPECT_TRUE(recorder.calls.empty());
    frames(1);
    EXPECT_TRUE(ads().isReady("rewardedVideo"));
    EXPECT_TRUE(ads().isReady("crystalVideo"));
    EXPECT_FALSE(ads().isReady("elsewhere"));  // the stand-in serves these two placements
    frames(30);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ready rewardedVideo",
                                                        "ready crystalVideo"}));  // announced once
}

TEST_F(AdsStandinTest, AVideoCountsDownFiveSecondsAndEchoesItsPlacement) {
    start();
    frames(30);
    // Drops the two "ready" entries, so that the next comparison starts at the show.
    recorder.calls.clear();
    ads().show("rewardedVideo");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"start rewardedVideo"}));
    EXPECT_TRUE(active("PanelVideo"));
    EXPECT_EQ(textOf("PanelVideo/countdown"), "5");
    EXPECT_FALSE(ads().isReady("rewardedVideo"));  // busy while showing
    // 120 frames are two seconds, and 5 - 2 leaves 3 on the counter.
    frames(120);
    EXPECT_EQ(textOf("PanelVideo/countdown"), "3");
    // 120 + 179 = 299 frames, one short of the five seconds; the next frame ends the video.
    frames(179);
    EXPECT_TRUE(ads().showing());
    frames(1);
    EXPECT_FALSE(active("PanelVideo"));
    EXPECT_EQ(recorder.calls.back(), "finish rewardedVideo finished");
    EXPECT_TRUE(ads().isReady("rewardedVideo"));  // ready for the next one
}

TEST_F(AdsStandinTest, SkipEndsTheVideoAsSkipped) {
    start();
    frames(30);
    ads().show("rewardedVideo");
    frames(60);
    ASSERT_TRUE(click("PanelVideo/btnSkip"));
    EXPECT_FALSE(ads().showing());
    EXPECT_EQ(recorder.calls.back(), "finish rewardedVideo skipped");
    EXPECT_EQ(textOf("PanelVideo/btnSkip"), "btnSkip");
}

TEST_F(AdsStandinTest, AFailingStandInReportsAnErrorAndFailsEveryShow) {
    // Set before start(), so that initialize already runs with the fail switch on.
    setAdsSettings(AdsSettings{"", true});
    start();
    frames(120);
    EXPECT_FALSE(ads().isReady("rewardedVideo"));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"error"}));
    ads().show("rewardedVideo");
    EXPECT_FALSE(active("PanelVideo"));
    // The first error comes from initialising. The show adds a second one and still reports a
    // finish, so a caller waiting for the end of a video is not left hanging.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"error", "error", "finish rewardedVideo failed"}));
}

TEST_F(AdsStandinTest, AVideoPlaysOnAcrossASceneLoad) {
    start();
    frames(30);
    ads().show("rewardedVideo");
    frames(60);
    runtime->loadSceneNow("MainMenu");
    ASSERT_TRUE(active("PanelVideo"));
    EXPECT_TRUE(ads().showing());
    frames(300);
    EXPECT_EQ(recorder.calls.back(), "finish rewardedVideo finished");
}

TEST_F(AdsStandinTest, ARemovedListenerHearsNothing) {
    start();
    ads().removeListener(&recorder);
    frames(30);
    ads().show("rewardedVideo");
    frames(300);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(AdsSettingsTest, TheGameIdAndTheFailSwitchComeFromTheEnvironment) {
    ::setenv("HOUSEGUARD_ADS_GAME_ID", "98765", 1);
    ::setenv("HOUSEGUARD_ADS_FAIL", "1", 1);
    AdsSettings set = AdsSettings::fromEnvironment();
    EXPECT_EQ(set.gameId, "98765");
    EXPECT_TRUE(set.fail);
    ::setenv("HOUSEGUARD_ADS_FAIL", "0", 1);
    // The switch goes by its value: "0" is off although the variable is set.
    EXPECT_FALSE(AdsSettings::fromEnvironment().fail);
    ::unsetenv("HOUSEGUARD_ADS_GAME_ID");
    ::unsetenv("HOUSEGUARD_ADS_FAIL");
    AdsSettings none = AdsSettings::fromEnvironment();
    EXPECT_EQ(none.gameId, "");
    EXPECT_FALSE(none.fail);
}

}  // namespace
}  // namespace hg::test
