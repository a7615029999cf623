/*
 * Runs the local game service through whole frames of the runtime and looks at what it leaves
 * behind: the sign-in flags, the leaderboard panel and leaderboard.json in the data folder.
 * Creating the game service object starts the sign-in, so a test sets up the environment first,
 * then calls start(), then steps frames until the sign-in is over. A score travels from GameData
 * through GameManager to the service and on to the file, and the helpers read it back from the
 * file or from the panel's rows. Environment, time scale and log counts belong to the process, so
 * what a test changes there is put back.
 */
#include "services/local_game_service.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.hpp"
#include "platform/folder_lock.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "services/install_services.hpp"
#include "services/leaderboard_panel.hpp"
#include "services/leaderboard_store.hpp"
#include "state/const.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/state_fixture.hpp"

namespace hg {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A run with the game's services installed and the game service object created, so its
// sign-in has started. The fail setting is cleared unless a test sets it.
class GameServiceTest : public test::StateTest {
protected:
    void SetUp() override {
        test::StateTest::SetUp();
        unsetenv(LocalGameService::kFailVariable);
    }
    // The environment outlives a test, so a fail setting left behind would make the sign-ins of
    // later tests fail.
    void TearDown() override {
        unsetenv(LocalGameService::kFailVariable);
        test::StateTest::TearDown();
    }
    // The services go in before the first getInstance, because that call creates the object and
    // asks the installed service to sign in.
    GameManager& start() {
        installServices(*runtime);
        return GameManager::getInstance();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
    }
    // Loads a second store from the file, so the result shows what was written and not what the
    // service holds in memory.
    std::vector<LeaderboardEntry> kept() const {
        LeaderboardStore store((folder / "leaderboard.json").string());
        store.load();
        return store.entries(Const::LEADER_BOARD_ID());
    }
    // The panel has to be open and the row present, since neither lookup is checked for null.
    std::string row(int rank) const {
        GameObject* panel = runtime->find("PanelLeaderboard");
        return panel->child("rank" + std::to_string(rank))->getComponent<Text>()->text;
    }
};

TEST_F(GameServiceTest, SignInCompletesHalfASecondOfUnscaledTimeAfterItStarts) {
    GameManager& manager = start();
    Time::setTimeScale(0.0f);  // a paused game does not hold the service up
    // 29 frames are about 0.483 s, just short of the half second; the 30th frame reaches it.
    frames(29);
    EXPECT_FALSE(manager.isAuthored);
    EXPECT_FALSE(gameService().isSignedIn());
    frames(1);
    EXPECT_TRUE(manager.isAuthored);
    EXPECT_TRUE(gameService().isSignedIn());
    Time::setTimeScale(1.0f);
}

struct FailCase {
    const char* value;  // nullptr: unset
    bool fails;
};

TEST_F(GameServiceTest, TheFailSettingComesFromTheEnvironment) {
    // Of the values listed, "1" alone turns the failure on; "yes" does not count as true.
    const FailCase cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"yes", false}};
    for (const FailCase& c : cases) {
        if (c.value)
            setenv(LocalGameService::kFailVariable, c.value, 1);
        else
            unsetenv(LocalGameService::kFailVariable);
        EXPECT_EQ(LocalGameService::settingsFromEnvironment().failSignIn, c.fails)
            << (c.value ? c.value : "unset");
    }
}

TEST_F(GameServiceTest, AFailedSignInLeavesTheLeaderboardAndScoresAlone) {
    setenv(LocalGameService::kFailVariable, "1", 1);
    GameManager& manager = start();
    // A full second is twice what a sign-in takes, so flags still false here mean a failure and
    // not a sign-in in progress.
    frames(60);
    EXPECT_FALSE(manager.isAuthored);
    EXPECT_FALSE(gameService().isSignedIn());
    // A score above 0 is needed: an empty record would leave no file in any case, and the last
    // check would prove nothing.
    GameData::getInstance().bestScore = 300;
    manager.submitGameCenter();
    manager.ReportScore(Const::LEADER_BOARD_ID(), 300);
    CaptureStderr();
    manager.ShowLeaderboard();
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("showLeaderboard"), std::string::npos) << err;
    // Gives a panel the frame it would need to show up before the search for it.
    frames(1);
    EXPECT_EQ(runtime->find("PanelLeaderboard"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "leaderboard.json"));
}

TEST_F(GameServiceTest, TheLeaderboardOpensOnlyOnceSignedInAndListsAReportedScore) {
    GameManager& manager = start();
    CaptureStderr();
    manager.ShowLeaderboard();  // still signing in
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("showLeaderboard"), std::string::npos) << err;
    frames(1);
    EXPECT_EQ(runtime->find("PanelLeaderboard"), nullptr);

    // With the frame above this makes 31, one more than the sign-in needs.
    frames(30);
    ASSERT_TRUE(manager.isAuthored);
    GameData::getInstance().bestScore = 4321;  // as the result screen stores it
    manager.submitGameCenter();
    manager.ShowLeaderboard();
    frames(1);
    ASSERT_NE(runtime->find("PanelLeaderboard"), nullptr);
    const std::string today = LeaderboardStore::today();
    EXPECT_EQ(row(1), "1.   4321   " + today);
    EXPECT_EQ(row(2), "");  // the sign-in's report of the empty record (0) is not kept

    GameObject* close = runtime->find("PanelLeaderboard")->child("btnClose");
    // The click must be accepted first; the panel and its canvas are looked for after one more
    // frame.
    ASSERT_TRUE(UiEvents::click(*close));
    frames(1);
    EXPECT_EQ(runtime->find("PanelLeaderboard"), nullptr);
    EXPECT_EQ(runtime->find(PanelLeaderboard::kCanvasName), nullptr);
}

// The leaderboard lives in the data folder beside the store and follows its saves: a second game
// on the folder writes neither, and a failed write counts with the store's.
TEST_F(GameServiceTest, AReportIsNotWrittenWhileTheStoresSavesAreOffAndAFailureCounts) {
    // Plays the second game: while this object holds the folder's lock, the open below cannot get
    // it, and the saves stay off.
    FolderLock otherGame;
    std::string why;
    ASSERT_EQ(otherGame.acquire(folder.string(), why), FolderLock::State::Held);
    CaptureStderr();
    prefs().open(folder.string(), Prefs::Lock::Hold);
    GetCapturedStderr();
    ASSERT_FALSE(prefs().savesOn());
    start();
    frames(31);  // signed in
    std::vector<bool> results;
    auto done = [&results](bool ok) { results.push_back(ok); };
    // Taken after the sign-in, whose own report may already have counted, so the check below
    // measures the one report of 777.
    const int failuresBefore = prefs().failures().count();  // the sign-in's own report
    gameService().reportScore(Const::LEADER_BOARD_ID(), 777, done);
    EXPECT_FALSE(std::filesystem::exists(folder / "leaderboard.json"));
    EXPECT_EQ(prefs().failures().count(), failuresBefore + 1);

    // The lock has to be free before the store is opened again, or the saves would stay off.
    otherGame.release();
    prefs().open(folder.string(), Prefs::Lock::Hold);
    ASSERT_TRUE(prefs().savesOn());
    FileCalls diskFull;
    // Stands in for a full disk: the write fails with -1 and errno, as the system call does. The
    // replacement lasts for the inner block, so the report of 779 reaches the real file.
    diskFull.write = [](int, const void*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    {
        ScopedFileCalls calls(diskFull);
        CaptureStderr();
        gameService().reportScore(Const::LEADER_BOARD_ID(), 778, done);
        GetCapturedStderr();
    }
    EXPECT_EQ(prefs().failures().count(), 1);  // a new count with the reopened store
    gameService().reportScore(Const::LEADER_BOARD_ID(), 779, done);
    // One result per report, in order: 777 with saves off, 778 with the failing write, 779
    // written. The callbacks have run by the time reportScore returns, as no frame passes in
    // between.
    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    ASSERT_FALSE(kept().empty());
    EXPECT_EQ(kept()[0].score, 779);
    log::resetCounts();
}

TEST_F(GameServiceTest, ASignInCompletingAfterABattleSubmitsItsScoreAtOnce) {
    start();
    // Set after start(), because creating the game service object loads the stored progress into
    // the same record.
    GameData::getInstance().bestScore = 900;
    frames(30);
    const std::vector<LeaderboardEntry> entries = kept();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 900);
    EXPECT_EQ(entries[0].date, LeaderboardStore::today());
}

TEST_F(GameServiceTest, AnEmptyLeaderboardSaysSoAndOpeningTwiceKeepsOnePanel) {
    LocalGameService service(LocalGameService::Settings{0.0, false});
    // Has no delay, so one frame completes its sign-in. The other service is left without a
    // sign-in for the last check.
    auto shared = std::make_shared<LocalGameService>(LocalGameService::Settings{0.0, false});
    bool signedIn = false;
    shared->authenticate([&](bool ok) { signedIn = ok; });
    frames(1);
    ASSERT_TRUE(signedIn);
    shared->showLeaderboard();
    // Asked for again before a frame has run, so the second request must notice a panel that is
    // only just being opened.
    shared->showLeaderboard();
    frames(1);
    EXPECT_EQ(row(1), "noScores");  // the caption key: this run has no language files
    int panels = 0;
    // Walks every loaded scene and counts, because a find by name returns one object and would
    // hide a second panel.
    for (const Scene* scene : runtime->loadedScenes()) {
        scene->visit(
            [&](GameObject& o) {
                if (o.name() == "PanelLeaderboard") ++panels;
                return true;
            },
            false);
    }
    EXPECT_EQ(panels, 1);
    // Starts as true so that the check also fails when the callback is not called at all.
    bool reported = true;
    service.reportScore(Const::LEADER_BOARD_ID(), 10, [&](bool ok) { reported = ok; });
    EXPECT_FALSE(reported);  // that service never signed in
}

}  // namespace
}  // namespace hg
