#include "state/game_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "state/const.hpp"
#include "state/game_data.hpp"
#include "state/state_fixture.hpp"

namespace hg {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using GameManagerTest = test::StateTest;

// A game service that records what the game service object asks of it.
struct RecordingService : GameService {
    // Borrowed, not owned: the vector has to outlive the calls. Null means that nothing is noted.
    std::vector<std::string>* journal = nullptr;
    bool signedIn = false;
    bool completeAtOnce = false;  // sign-in completes inside authenticate, with success
    // Holds the completion so that the test decides when the sign-in ends and with what result.
    // Running it does not change signedIn; the test sets that itself.
    std::function<void(bool)> pendingSignIn;
    std::string reportedBoard;
    // -1 tells "nothing reported" from a reported score of 0.
    std::int64_t reportedScore = -1;
    int leaderboardsShown = 0;

    void authenticate(std::function<void(bool)> done) override {
        note("authenticate");
        if (completeAtOnce) {
            // Set before done runs, so a completion that asks isSignedIn gets the right answer.
            signedIn = true;
            done(true);
        } else {
            pendingSignIn = std::move(done);
        }
    }
    bool isSignedIn() const override { return signedIn; }
    void showLeaderboard() override { ++leaderboardsShown; }
    void reportScore(const std::string& board, std::int64_t score,
                     std::function<void(bool)> done) override {
        note("reportScore");
        reportedBoard = board;
        reportedScore = score;
        // Accepts the score before returning, so the caller's callback runs inside its own
        // reportScore call.
        done(true);
    }
    void note(const std::string& what) {
        if (journal) journal->push_back(what);
    }
};

TEST_F(GameManagerTest, CreationLoadsPrefsSelectsLanguageSignsInAndFindsMusic) {
    prefs().setInt("cystalnum", 4);
    std::vector<std::string> journal;
    auto service = std::make_shared<RecordingService>();
    service->journal = &journal;
    setGameService(service);
    GameObject* music = runtime->createObject("music");
    // Has to exist before the game service object is created, since the language is selected
    // during that creation.
    addLocalizationObject(*runtime);
    Localization* localization = Localization::Instance();
    ASSERT_NE(localization, nullptr);
    // Notes the crystals at the moment the language is selected. A 4 in the text proves that the
    // stored progress was loaded by then; otherwise it would read 0.
    localization->addOnLocalize([&] {
        journal.push_back("localize, crystals " + std::to_string(GameData::getInstance().nCrystal));
    });

    GameManager& manager = GameManager::getInstance();

    const std::vector<std::string> expected = {"localize, crystals 4", "authenticate"};
    EXPECT_EQ(journal, expected);  // stored progress first, then language, then sign-in
    EXPECT_EQ(manager.music.get(), music);
    EXPECT_EQ(localization->GetString("Base"), Localization::Get("Base"));
    ASSERT_NE(localization->CurrentData(), nullptr);
    EXPECT_EQ(localization->CurrentData(), localization->data()->at("6_zh"));
}

TEST_F(GameManagerTest, FieldsAtCreation) {
    GameManager& m = GameManager::getInstance();
    EXPECT_TRUE(m.currentSFX.empty());
    EXPECT_TRUE(m.sfxdic.empty());
    EXPECT_FALSE(m.cWalk);
    EXPECT_FALSE(m.bgMusic);
    EXPECT_EQ(m.musicName, "");
    EXPECT_FALSE(m.music);  // no "music" object in this scene: the game stays silent
    EXPECT_EQ(m.fontName, "");
    EXPECT_FALSE(m.isEn);
    EXPECT_FALSE(m.isAuthored);
    EXPECT_FALSE(GameManager::systemLanguage.has_value());
    // Without a playback the result is null, so callers cannot count on getting a source.
    EXPECT_EQ(m.playSfx("coin"), nullptr);  // no sound playback installed: silent no-ops
    m.playMusic("bgmusic", false);
    m.stopBGMusic();
    m.stopAllSFX();
    m.stopMusic("tank");
}

TEST_F(GameManagerTest, SecondGetInstanceReturnsTheSameObjectWithoutLoadingAgain) {
    prefs().setInt("cystalnum", 4);
    GameManager& first = GameManager::getInstance();
    EXPECT_EQ(GameData::getInstance().nCrystal, 4);
    // Memory and store now differ on purpose: a second load would replace the 10 with 99.
    GameData::getInstance().nCrystal = 10;
    prefs().setInt("cystalnum", 99);
    runtime->createObject("music");
    GameManager& second = GameManager::getInstance();
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(GameData::getInstance().nCrystal, 10);
    EXPECT_FALSE(second.music);  // looked up once, at creation
}

// The instance is stored before loading runs, so a caller inside the creation gets it back.
TEST_F(GameManagerTest, InstanceIsStoredBeforeTheStartUpSteps) {
    GameManager* seenInside = nullptr;
    // Calls getInstance from inside the creation, at the sign-in step. If the instance were stored
    // only after the steps, this call would find none and begin another creation.
    struct ReentrantService : RecordingService {
        GameManager** seen = nullptr;
        void authenticate(std::function<void(bool)> done) override {
            *seen = &GameManager::getInstance();
            RecordingService::authenticate(std::move(done));
        }
    };
    auto reentrant = std::make_shared<ReentrantService>();
    reentrant->seen = &seenInside;
    setGameService(reentrant);
    GameManager& manager = GameManager::getInstance();
    EXPECT_EQ(seenInside, &manager);
}

TEST_F(GameManagerTest, SignInCompletionSubmitsTheScore) {
    std::vector<std::string> journal;
    auto service = std::make_shared<RecordingService>();
    service->journal = &journal;
    setGameService(service);
    GameManager& m = GameManager::getInstance();
    EXPECT_FALSE(m.isAuthored);
    // Asserted because the test calls it next, and calling an empty std::function throws.
    ASSERT_TRUE(service->pendingSignIn);

    GameData::getInstance().bestScore = 4321;  // a battle ended before the sign-in completed
    // Goes first, because the completion submits the score and a service that is not signed in
    // gets no report.
    service->signedIn = true;
    service->pendingSignIn(true);
    EXPECT_TRUE(m.isAuthored);
    EXPECT_EQ(service->reportedBoard, Const::LEADER_BOARD_ID());
    EXPECT_EQ(service->reportedScore, 4321);

    m.submitGameCenter();  // the result screen after a later battle
    // One report came from the sign-in's completion and one from the call above.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "reportScore"), 2);
}

TEST_F(GameManagerTest, FailedSignInIsNotRetriedAndSubmitsNothing) {
    std::vector<std::string> journal;
    auto service = std::make_shared<RecordingService>();
    service->journal = &journal;
    setGameService(service);
    GameManager& m = GameManager::getInstance();
    service->pendingSignIn(false);
    EXPECT_FALSE(m.isAuthored);
    m.submitGameCenter();
    m.ReportScore("board", 5);  // not signed in: nothing
    // The list proves both halves: no second "authenticate", so no retry, and no "reportScore"
    // from either call.
    const std::vector<std::string> expected = {"authenticate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(GameManagerTest, SignInCompletingAfterResetReachesNothing) {
    auto service = std::make_shared<RecordingService>();
    setGameService(service);
    GameManager::getInstance();
    // A copy of the completion, run after the object it was made for has been reset.
    std::function<void(bool)> late = service->pendingSignIn;
    GameManager::resetForTests();
    late(true);  // the old service object is gone; the completion must not touch a new one
    // The late call must not go through getInstance either, as that would create a fresh object.
    EXPECT_FALSE(GameManager::exists());
}

TEST_F(GameManagerTest, ShowLeaderboardLogsAndOpensOnlyWhenSignedIn) {
    auto service = std::make_shared<RecordingService>();
    setGameService(service);
    GameManager& m = GameManager::getInstance();
    CaptureStderr();
    m.ShowLeaderboard();
    std::string report = GetCapturedStderr();
    EXPECT_NE(report.find("showLeaderboard"), std::string::npos);
    EXPECT_EQ(service->leaderboardsShown, 0);
    // The completion has not run, so isAuthored is still false; the leaderboard follows the
    // service's own state and not that flag.
    service->signedIn = true;
    m.ShowLeaderboard();
    EXPECT_EQ(service->leaderboardsShown, 1);
}

TEST_F(GameManagerTest, DefaultGameServiceNeverSignsIn) {
    GameManager& m = GameManager::getInstance();
    EXPECT_FALSE(gameService().isSignedIn());
    m.HandleAuthenticated(true);  // even a completion reported by hand only sets the flag
    EXPECT_TRUE(m.isAuthored);
    // The flag and the service disagree here, and the call has to cope with that.
    m.ShowLeaderboard();
}

// Counts the "refreshView" messages it receives.
class RefreshCounter : public Cloneable<RefreshCounter, Behaviour> {
public:
    int refreshed = 0;
    void refreshView() { ++refreshed; }
    // Links the message's name to the method. The table is static because a reference to it is
    // returned, and it is built once for all counters.
    const MessageTable& messages() const override {
        static const MessageTable table = {{"refreshView", &RefreshCounter::refreshView}};
        return table;
    }
};

TEST_F(GameManagerTest, RewardedVideoAddsTwoCrystalsStoresRefreshesAndSaves) {
    prefs().setInt("cystalnum", 3);
    GameManager& m = GameManager::getInstance();
    auto* panel = runtime->createObject("PanelUpgrade")->addComponent<RefreshCounter>();
    // 3 + 2 = 5 and not 53: the amount is fixed and the argument plays no part.
    m.didCompleteRewardedVideo(50);  // the argument is ignored
    EXPECT_EQ(GameData::getInstance().nCrystal, 5);
    EXPECT_EQ(prefs().getInt("cystalnum"), 5);
    EXPECT_EQ(panel->refreshed, 1);
    // Starts a new run, so the 5 read next has to come from what the reward saved and not from
    // memory.
    restart();
    GameManager::loadPrefs();
    EXPECT_EQ(GameData::getInstance().nCrystal, 5);  // saved
}

TEST_F(GameManagerTest, AdHooksDoNothing) {
    GameManager& m = GameManager::getInstance();
    // The count runs on for the whole process, so the check compares it with its value before the
    // calls.
    const int errors = log::errorCount();
    m.showBanner();
    m.hideBanner(true);
    m.hideBanner(false);
    m.CacheInterestial();
    m.ShowInterestitial();
    m.CacheVideo();
    m.HandleScoreReported(false);
    EXPECT_EQ(log::errorCount(), errors);
}

// A sound playback that records the calls forwarded to it.
struct RecordingPlayback : SoundPlayback {
    std::vector<std::string> calls;
    GameManager* manager = nullptr;
    AudioSource* playSfx(GameManager& m, const std::string& str) override {
        manager = &m;
        calls.push_back("playSfx " + str);
        // There is no audio source to hand out, so the manager's caller gets null.
        return nullptr;
    }
    void playMusic(GameManager& m, const std::string& str, bool isforce) override {
        manager = &m;
        calls.push_back("playMusic " + str + (isforce ? " force" : ""));
        // Writes into the manager it was given, so the test can see that the playback works on the
        // real object and not on a copy.
        m.musicName = str;
    }
    void stopBGMusic(GameManager&) override { calls.push_back("stopBGMusic"); }
    void stopAllSFX(GameManager&) override { calls.push_back("stopAllSFX"); }
    void stopMusic(GameManager&, const std::string& name) override {
        calls.push_back("stopMusic " + name);
    }
};

TEST_F(GameManagerTest, SoundOperationsGoToTheInstalledPlayback) {
    auto playback = std::make_shared<RecordingPlayback>();
    setSoundPlayback(playback);
    GameManager& m = GameManager::getInstance();
    m.playSfx("coin");
    m.playMusic("bgmusic", true);
    m.stopBGMusic();
    m.stopAllSFX();
    m.stopMusic("tank");
    const std::vector<std::string> expected = {"playSfx coin", "playMusic bgmusic force",
                                               "stopBGMusic", "stopAllSFX", "stopMusic tank"};
    // The order and the arguments both count: " force" shows that the flag came through, and
    // "tank" that the name did.
    EXPECT_EQ(playback->calls, expected);
    EXPECT_EQ(playback->manager, &m);
    EXPECT_EQ(m.musicName, "bgmusic");
}

TEST_F(GameManagerTest, WithoutALocalizationObjectStartUpWarnsOnce) {
    // This scene gets no localization object. The difference in the count shows exactly one
    // warning, and the captured text shows that it is the expected one.
    const int warnings = log::warningCount();
    CaptureStderr();
    GameManager::getInstance();
    const std::string report = GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), warnings + 1) << report;
    EXPECT_NE(report.find("An instance of Localization is needed in the scene, but there is none."),
              std::string::npos);
}

}  // namespace
}  // namespace hg
