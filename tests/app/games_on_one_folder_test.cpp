#include <gtest/gtest.h>

#include "platform/file_reading.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.hpp"
#include "platform/folder_lock.hpp"

extern char** environ;

namespace hg {
namespace {

namespace fs = std::filesystem;

using test::fileText;

// One run of the built game in a process of its own, its output kept in files.
class Game {
public:
    Game(const std::vector<std::string>& args, const fs::path& outputStem)
        : out_(outputStem.string() + ".out"), err_(outputStem.string() + ".err") {
        std::vector<std::string> all = {HG_GAME_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Game() {
        if (pid_ > 0 && !ended_) kill();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool started() const { return pid_ > 0; }
    void kill() {
        ::kill(pid_, SIGKILL);
        wait();
    }
    // The exit code, or -1 when the game was killed.
    int wait() {
        if (!ended_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ended_ = true;
        }
        return code_;
    }
    bool running() {
        if (ended_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ended_ = true;
        return false;
    }
    std::string errors() const { return fileText(err_); }
    std::string output() const { return fileText(out_); }

private:
    std::string out_, err_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int code_ = 0;
};

class GamesOnOneFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() / ("hg-games-" + std::to_string(::getpid()));
        fs::remove_all(work);
        folder = work / "data";
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(work); }

    // A scenario script that saves the store `saves` times, as a script's pref lines do.
    fs::path hammerScript(int game, int saves) const {
        const fs::path path = work / ("hammer" + std::to_string(game) + ".hgs");
        std::ofstream script(path);
        for (int i = 0; i < saves; ++i) {
            script << "pref cystalnum int " << i << "\n";
            script << "pref writer string \"game " << game << " save " << i << "\"\n";
        }
        script << "expect pref:cystalnum == " << saves - 1 << "\n";
        return path;
    }

    // What a game may leave in the folder: the store and the leaderboard whole and readable.
    // Returns what is wrong, empty when nothing is.
    std::string storeProblem() const {
        for (const char* name : {"prefs.json", "leaderboard.json"}) {
            const StoredFileReading r = readStoredFile((folder / name).string());
            if (r.status == StoredFileReading::Status::Missing) continue;
            if (r.status != StoredFileReading::Status::Read)
                return std::string(name) + ": " + r.why;
            const nlohmann::json doc = nlohmann::json::parse(r.text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object() || doc.empty())
                return std::string(name) + " is torn or empty: \"" + r.text.substr(0, 120) + "\"";
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                return "a store was set aside: " + entry.path().filename().string();
        }
        return "";
    }

    // Game number `g` of a round: a headless script that saves forty times, a headless battle
    // or a screenshot run, which plays as the window does.
    std::unique_ptr<Game> startGame(int g) const {
        const std::string dir = folder.string();
        const fs::path stem = work / ("game" + std::to_string(g));
        std::vector<std::string> args;
        if (g % 3 == 0) {
            args = {"--headless", "--script", hammerScript(g, 40).string(), "--data-dir", dir};
        } else if (g % 3 == 1) {
            args = {"--headless",    "--level", "0",          "--autoplay",
                    "--max-seconds", "120",     "--data-dir", dir};
        } else {
            args = {"--screenshot",
                    stem.string() + ".png",
                    "--level",
                    "0",
                    "--autoplay",
                    "--seed",
                    "1",
                    "--frames",
                    "7200",
                    "--data-dir",
                    dir};
        }
        return std::make_unique<Game>(args, stem);
    }

    struct Tally {
        int runs = 0, refused = 0, finished = 0, killed = 0, reads = 0;
        std::vector<std::string> problems;
    };

    // Reads the store until every game has ended. With a kill time, one of the games still
    // running then (the pick-th, counting round) is killed: most often the one holding the lock.
    void watch(std::vector<std::unique_ptr<Game>>& games,
               std::optional<std::chrono::steady_clock::time_point> killAt, int pick,
               Tally& tally) const {
        for (bool anyRunning = true; anyRunning;) {
            std::vector<Game*> running;
            for (auto& game : games) {
                if (game->running()) running.push_back(game.get());
            }
            anyRunning = !running.empty();
            const std::string problem = storeProblem();
            ++tally.reads;
            if (!problem.empty()) tally.problems.push_back(problem);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (killAt && anyRunning && std::chrono::steady_clock::now() >= *killAt) {
                running[static_cast<std::size_t>(pick) % running.size()]->kill();
                killAt.reset();
            }
        }
    }

    // A game that was not killed ended well, or it is a headless one that refused to start
    // beside the game holding the folder, and said so.
    static void checkEnd(Game& game, int g, Tally& tally) {
        const int code = game.wait();
        const std::string err = game.errors();
        if (code == -1) {  // the killed one
            ++tally.killed;
            return;
        }
        if (code == 1 && g % 3 != 2) {
            ++tally.refused;
            EXPECT_NE(err.find("another game is using the data folder"), std::string::npos) << err;
            return;
        }
        EXPECT_EQ(code, 0) << "game " << g << ": " << err;
        ++tally.finished;
    }

    fs::path work, folder;
};

// Two to six games at once on one data folder, three rounds of each size, one game of every
// other round killed in the middle. The store is read all the while: it must never be torn,
// empty or set aside. Only the game holding the folder's lock writes; the others refuse to start
// (headless, exit 1) or play with their saves turned off (screenshot, exit 0).
TEST_F(GamesOnOneFolderTest, TwoToSixGamesNeverTearTheStore) {
    std::mt19937 random(17);
    Tally tally;
    for (int size = 2; size <= 6; ++size) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round) + " of " + std::to_string(size));
            std::vector<std::unique_ptr<Game>> games;
            for (int g = 0; g < size; ++g) {
                games.push_back(startGame(g));
                ASSERT_TRUE(games.back()->started());
                ++tally.runs;
            }
            std::optional<std::chrono::steady_clock::time_point> killAt;
            if ((size + round) % 2 == 0) {
                killAt = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(std::uniform_int_distribution<>(5, 150)(random));
            }
            watch(games, killAt, std::uniform_int_distribution<>(0, 5)(random), tally);
            for (int g = 0; g < size; ++g) checkEnd(*games[g], g, tally);
        }
    }
    EXPECT_TRUE(tally.problems.empty()) << tally.problems.size() << " bad reads of " << tally.reads
                                        << "; the first: " << tally.problems.front();
    EXPECT_EQ(storeProblem(), "");
    EXPECT_GT(tally.refused, 0);
    EXPECT_GT(tally.finished, 0);
    std::printf(
        "%d games in 15 rounds: %d finished, %d refused, %d killed; %d reads of the store\n",
        tally.runs, tally.finished, tally.refused, tally.killed, tally.reads);
}

// A headless run beside a game that holds its folder refuses to start; a run that plays as the
// window does goes on with its saves turned off. Neither touches the stored progress.
TEST_F(GamesOnOneFolderTest, ASecondGameOnTheFolderRefusesHeadlessAndPlaysWithoutSavesOtherwise) {
    const std::string stored = "{\n  \"cystalnum\": 5\n}\n";
    std::ofstream(folder / "prefs.json") << stored;
    FolderLock running;
    std::string why;
    ASSERT_EQ(running.acquire(folder.string(), why), FolderLock::State::Held);
    const std::string dir = folder.string();
    const std::vector<std::vector<std::string>> headless = {
        {"--headless", "--level", "0", "--autoplay", "--max-seconds", "60", "--data-dir", dir},
        {"--headless", "--script", hammerScript(0, 2).string(), "--data-dir", dir},
    };
    for (const auto& args : headless) {
        Game game(args, work / "headless");
        EXPECT_EQ(game.wait(), 1);
        EXPECT_NE(game.errors().find("houseguard: another game is using the data folder " + dir +
                                     "; a headless run does not start beside it"),
                  std::string::npos)
            << game.errors();
        EXPECT_EQ(game.output(), "");
    }
    // Seed 1 wins level 0 after 114 s, and the win asks for a save.
    Game window({"--screenshot", (work / "shot.png").string(), "--level", "0", "--autoplay",
                 "--seed", "1", "--frames", "7200", "--data-dir", dir},
                work / "window");
    EXPECT_EQ(window.wait(), 0) << window.errors();
    EXPECT_NE(window.errors().find("this game plays with its saves turned off"), std::string::npos)
        << window.errors();
    EXPECT_EQ(fileText(folder / "prefs.json"), stored);
    EXPECT_FALSE(fs::exists(folder / "leaderboard.json"));

    running.release();  // the first game has ended
    Game next(
        {"--headless", "--level", "0", "--autoplay", "--max-seconds", "60", "--data-dir", dir},
        work / "next");
    EXPECT_EQ(next.wait(), 0) << next.errors();
    EXPECT_NE(next.output().find("\"saveErrors\":0"), std::string::npos) << next.output();
    EXPECT_NE(fileText(folder / "prefs.json"), stored);  // it saved
}

}  // namespace
}  // namespace hg
