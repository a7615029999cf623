// Replays recorded by the built game and played back by it, each run a process of its own.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/build_info.hpp"
#include "platform/file_reading.hpp"

namespace hg {
namespace {

namespace fs = std::filesystem;
using test::filesIn;
using test::fileText;

struct GameRun {
    int code = -1;
    std::string out;
    std::string err;
};

class ReplayPlayTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() /
               ("hg-replay-play-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    GameRun game(const std::string& args) {
        const fs::path out = dir_ / "out", err = dir_ / "err";
        const std::string command =
            std::string("SDL_AUDIODRIVER=dummy DISPLAY= WAYLAND_DISPLAY= ") + HG_GAME_BINARY + " " +
            args + " >" + out.string() + " 2>" + err.string();
        GameRun r;
        const int status = std::system(command.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = fileText(out);
        r.err = fileText(err);
        return r;
    }

    // The summary line without its wall time.
    static nlohmann::json summary(const GameRun& r) {
        nlohmann::json j = nlohmann::json::parse(r.out);
        j.erase("wallMs");
        return j;
    }

    // A fresh data folder of its own.
    fs::path data(const std::string& name) {
        fs::path d = dir_ / name;
        fs::create_directories(d);
        return d;
    }

    fs::path dir_;
};

struct BattleCase {
    int level;
    int seed;
    int recordSpeed;  // the speed the battle was played at
    int playSpeed;    // the speed the replay plays at
    int seconds;
};

// The tutorial of level 0 is paged through while the game is paused; level 30 opens super
// boxes, answered on a paused panel; level 12 is played at 4x and watched at 1x, level 3 the
// other way round.
const BattleCase kBattles[] = {
    {0, 1, 1, 1, 900}, {3, 7, 1, 4, 200}, {12, 5, 4, 1, 900}, {30, 3, 1, 1, 300}};

TEST_F(ReplayPlayTest, AReplayedBattleEndsAsTheRecordedOne) {
    for (const BattleCase& c : kBattles) {
        const std::string what = "level " + std::to_string(c.level);
        const fs::path file = dir_ / ("level" + std::to_string(c.level) + ".hgreplay");
        const GameRun recorded =
            game("--headless --autoplay --level " + std::to_string(c.level) + " --seed " +
                 std::to_string(c.seed) + " --speed " + std::to_string(c.recordSpeed) +
                 " --max-seconds " + std::to_string(c.seconds) + " --data-dir " +
                 data("data" + std::to_string(c.level)).string() + " --record " + file.string());
        ASSERT_EQ(recorded.code, 0) << what << ": " << recorded.err;
        const GameRun replayed = game("--headless --replay " + file.string() + " --speed " +
                                      std::to_string(c.playSpeed));
        ASSERT_EQ(replayed.code, 0) << what << ": " << replayed.err;
        EXPECT_EQ(summary(replayed), summary(recorded)) << what;
        EXPECT_EQ(replayed.err.find("out of step"), std::string::npos) << what << replayed.err;
        const std::string text = fileText(file);
        EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 30) << what << ": inputs recorded";
        if (c.level == 0 || c.level == 30) {
            EXPECT_NE(text.find(" paused "), std::string::npos) << what << ": a paused input";
        }
        if (c.recordSpeed == 4) {
            EXPECT_NE(text.find("0 key:speed\n0 key:speed\n"), std::string::npos);
        }
    }
}

// A value the script printed as "NAME = VALUE".
long long printed(const std::string& out, const std::string& name) {
    const std::size_t at = out.rfind(name + " = ");
    return at == std::string::npos ? -1 : std::stoll(out.substr(at + name.size() + 3));
}

// The second battle of a run starts after thousands of steps, with the random generator far
// from its seed, from the result screen's continue button, as a player goes on in the window.
TEST_F(ReplayPlayTest, ABattleLaterInARunReplaysFromItsOwnStart) {
    const fs::path script = dir_ / "two_battles.hgs";
    std::ofstream(script) << "level 0\nautoplay on\nframes 15000\nexpect isWin == true\n"
                             "click btnright\nframes 40000\nexpect cLevel == 1\n"
                             "print isWin heroBuild enemyKilled otherScore\n";
    const fs::path file = dir_ / "second.hgreplay";
    const GameRun played =
        game("--headless --script " + script.string() + " --seed 1 --record " + file.string());
    ASSERT_EQ(played.code, 0) << played.out << played.err;
    const std::string text = fileText(file);
    EXPECT_NE(text.find("level 1\n"), std::string::npos);
    EXPECT_EQ(text.find("draws 0\n"), std::string::npos) << "the generator had moved on";
    const GameRun replayed = game("--headless --replay " + file.string());
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    const nlohmann::json end = summary(replayed);
    const bool won = played.out.find("isWin = true") != std::string::npos;
    EXPECT_EQ(end["outcome"], won ? "win" : "fail");
    // What no longer changes once the battle is over (heroes still walking add to unitScore).
    for (const char* field : {"heroBuild", "enemyKilled", "otherScore"})
        EXPECT_EQ(end[field].get<long long>(), printed(played.out, field)) << field;
}

// The player's own folder, which no replay may touch.
struct StoredFolder {
    fs::path folder;
    std::string prefs;
};

StoredFolder storedProgress(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string prefs = R"({"cystalnum":12,"levelPassed":4,"hero0state":"1_0_0"})";
    std::ofstream(folder / "prefs.json") << prefs;
    return {folder, prefs};
}

TEST_F(ReplayPlayTest, AReplayLeavesTheStoredProgressAlone) {
    const fs::path file = dir_ / "win.hgreplay";
    ASSERT_EQ(game("--headless --autoplay --level 1 --seed 2 --data-dir " +
                   data("record").string() + " --record " + file.string())
                  .code,
              0);
    const StoredFolder own = storedProgress(dir_ / "own");
    const GameRun replayed =
        game("--headless --replay " + file.string() + " --data-dir " + own.folder.string());
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(summary(replayed)["outcome"], "win");
    EXPECT_EQ(summary(replayed)["crystals"], 3);  // the recorded progress, not the folder's 12
    EXPECT_EQ(filesIn(own.folder), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(fileText(own.folder / "prefs.json"), own.prefs);
}

struct BrokenFile {
    const char* what;
    std::string from;  // a line of the good file ...
    std::string to;    // ... replaced by this ("": the file cut off before it)
    std::string message;
};

TEST_F(ReplayPlayTest, BrokenReplaysAreRefusedWithTheirFileAndLine) {
    const fs::path good = dir_ / "good.hgreplay";
    ASSERT_EQ(game("--headless --autoplay --level 2 --seed 3 --max-seconds 60 --data-dir " +
                   data("record").string() + " --record " + good.string())
                  .code,
              0);
    const std::string text = fileText(good);
    const BrokenFile cases[] = {
        {"other format version", "houseguard-replay 1\n", "houseguard-replay 7\n",
         ":1: replay format version 7, but this game reads version 1 only"},
        {"newer game", std::string("game ") + build::kVersion + "\n", "game 999.0.0\n",
         std::string(":2: recorded by houseguard 999.0.0, newer than this game (") +
             build::kVersion + ")"},
        {"malformed", "start level\n", "start somewhere\n",
         ":6: the field \"start\" must be \"level\" or \"menu\", not \"somewhere\""},
        {"truncated", "end\n", "",
         ": the file ends here, before its last line \"end\": it is truncated"},
        {"unknown control", " h1\n", " btnNope\n",
         ": there is no control \"btnNope\" in the battle"},
    };
    for (const BrokenFile& c : cases) {
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        const std::string broken =
            c.to.empty() ? text.substr(0, at)
                         : text.substr(0, at) + c.to + text.substr(at + c.from.size());
        const fs::path file = dir_ / (std::string(c.what) + ".hgreplay");
        std::ofstream(file) << broken;
        const StoredFolder own = storedProgress(dir_ / "own");
        const GameRun r =
            game("--headless --replay '" + file.string() + "' --data-dir " + own.folder.string());
        EXPECT_EQ(r.code, 1) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("houseguard: " + file.string()), std::string::npos) << c.what << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.what;
        EXPECT_EQ(filesIn(own.folder), std::vector<std::string>{"prefs.json"}) << c.what;
        EXPECT_EQ(fileText(own.folder / "prefs.json"), own.prefs) << c.what;
    }
}

}  // namespace
}  // namespace hg
