#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/game_app.hpp"
#include "app/headless_battle.hpp"
#include "app/scenario_bindings.hpp"
#include "app/scenario_runner.hpp"
#include "platform/runtime.hpp"
#include "screens/panel_fade.hpp"
#include "screens/panel_game_over.hpp"
#include "state/game_data.hpp"
#include "state/state_fixture.hpp"

namespace hg {
namespace {

// One headless battle in a fresh runtime and data folder; the summary without its wall time.
std::string summaryOf(int level, std::uint64_t seed, const std::string& folder) {
    std::filesystem::remove_all(folder);
    test::StateTest::forgetSingletons();
    PanelFade::returnType = PanelFade::kNoReturn;
    Options options;
    options.level = level;
    options.seed = seed;
    options.maxSeconds = 60;
    options.dataDir = folder;
    std::ostringstream out;
    {
        Runtime runtime;
        prepareRuntime(runtime, options);
        ScenarioBindings bindings;
        addGameBindings(bindings);
        EXPECT_EQ(runHeadlessBattle(runtime, bindings, options, out), 0);
    }
    test::StateTest::forgetSingletons();
    std::string line = out.str();
    return line.substr(0, line.find("\"wallMs\""));
}

TEST(HeadlessBattle, SameSeedSameSummary) {
    std::string folder =
        (std::filesystem::temp_directory_path() / ("hg-summary-" + std::to_string(::getpid())))
            .string();
    std::string first = summaryOf(2, 7, folder);
    std::string second = summaryOf(2, 7, folder);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"level\":2,\"seed\":7,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"errors\":0"), std::string::npos) << first;
    std::filesystem::remove_all(folder);
}

// A battle opened by a scenario script, then played to its end by the built-in player: the
// summary without its wall time.
std::string scriptedSummary(int level, int seed, const std::string& script,
                            const std::string& folder) {
    std::filesystem::remove_all(folder);
    test::StateTest::forgetSingletons();
    PanelFade::returnType = PanelFade::kNoReturn;
    Options options;
    options.level = level;
    options.seed = static_cast<std::uint64_t>(seed);
    options.maxSeconds = 300;
    options.dataDir = folder;
    std::ostringstream out, log;
    {
        Runtime runtime;
        prepareRuntime(runtime, options);
        ScenarioBindings bindings;
        addGameBindings(bindings);
        Autoplay player;
        player.install(runtime);
        bindings.setAutoplay = [&player](bool on) { player.setEnabled(on); };
        bindings.beforeFrame = [&player] { player.beforeFrame(); };
        ScenarioRunner runner(runtime, bindings, log, log);
        EXPECT_EQ(runner.runText(script, "opening"), 0) << log.str();
        EXPECT_EQ(playHeadlessBattle(runtime, bindings, options, 0.0, out), 0);
    }
    test::StateTest::forgetSingletons();
    std::string line = out.str();
    return line.substr(0, line.find("\"wallMs\""));
}

struct SpeedCase {
    int level;
    int seed;
    bool tutorial;  // level 0: the tutorial opens on the first frame and pauses the game
};

// The opening of a battle at `speed` (1 or 4), with the same game seconds between the same taps.
// At 4× the switch (2×) and the key F (4×) choose the speed; at level 0 the key comes while the
// tutorial pauses, so it chooses the speed the tutorial returns to. The pause menu and, from
// level 1 on, the super support panel are opened and closed; each gives the speed back.
std::string opening(const SpeedCase& c, int speed) {
    const bool fast = speed == 4;
    const std::string x = std::to_string(speed);
    auto frames = [&](int atOne) { return "frames " + std::to_string(fast ? atOne / 4 : atOne); };
    std::string s = "level " + std::to_string(c.level) + "\nautoplay on\n";
    if (fast)
        s += "click PanelTopBar/ToggleSpeed\nexpect timescale == 2\nkey f\n";
    else
        s += "frames 2\n";  // the game time of the frame `key f` runs at 2×
    if (c.tutorial) {
        s += "expect timescale == 0\nexpect timeScale == " + x + "\nframes 8\n";
        s += "expect active:PanelTutorial == false\n";
    }
    s += "expect timescale == " + x + "\nexpect text:ToggleSpeed == \"" + x + "×\"\n";
    s += frames(2400) + "\n";
    s += "click PanelTopBar/btnGameMenu\nexpect timescale == 0\nexpect timeScale == " + x + "\n";
    s += "expect text:ToggleSpeed == \"" + x + "×\"\n";
    s += "click PanelGameMenu/btnResume\nexpect timescale == " + x + "\n";
    s += frames(2400) + "\n";
    if (!c.tutorial) {
        s += "click superBox\nexpect active:PanelConfirmSupport == true\n";
        s += "expect timescale == 0\nclick PanelConfirmSupport/btnNo\n";
        s += "expect timescale == " + x + "\n";
    }
    s += frames(400) + "\nexpect text:ToggleSpeed == \"" + x + "×\"\n";
    return s;
}

// The outcome of a seeded battle does not depend on the game speed: every routine, hit and
// decision of the built-in player falls on the same physics step at 1× and at 4×.
TEST(HeadlessBattle, SameSummaryAtNormalAndFourTimesSpeed) {
    std::string folder =
        (std::filesystem::temp_directory_path() / ("hg-speed-" + std::to_string(::getpid())))
            .string();
    const SpeedCase cases[] = {{3, 1, false}, {0, 2, true}};
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        std::string normal = scriptedSummary(c.level, c.seed, opening(c, 1), folder);
        std::string fast = scriptedSummary(c.level, c.seed, opening(c, 4), folder);
        EXPECT_EQ(normal, fast);
        EXPECT_NE(normal.find("\"level\":" + std::to_string(c.level) + ","), std::string::npos)
            << normal;
        EXPECT_NE(normal.find("\"outcome\":\"win\""), std::string::npos)
            << "a battle decided before the limit: " << normal;
        EXPECT_NE(normal.find("\"errors\":0"), std::string::npos) << normal;
    }
    std::filesystem::remove_all(folder);
}

// The summary's total is the result screen's: scores near the int limit wrap as there, instead of
// overflowing signed arithmetic (which the sanitizer build stops at).
TEST(HeadlessBattle, TotalScoreIsTheResultScreensEvenWhereItWraps) {
    std::string folder =
        (std::filesystem::temp_directory_path() / ("hg-total-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(folder);
    test::StateTest::forgetSingletons();
    PanelFade::returnType = PanelFade::kNoReturn;
    Options options;
    options.level = 0;
    options.seed = 1;
    options.maxSeconds = 5;
    options.dataDir = folder;
    std::ostringstream out;
    int unitScore = 0, otherScore = 0, seconds = 0;
    {
        Runtime runtime;
        prepareRuntime(runtime, options);
        ScenarioBindings bindings;
        addGameBindings(bindings);
        // A lost battle with a record at the edge of int, set before every frame so that the
        // battle's own start-up cannot reset it.
        bindings.beforeFrame = [] {
            GameData& data = GameData::getInstance();
            data.unitScore = INT_MAX - 5;
            data.otherScore = 100;
            data.timeelaspe = -3;
            data.isFail = true;
        };
        EXPECT_EQ(runHeadlessBattle(runtime, bindings, options, out), 0);
        const GameData& data = GameData::getInstance();
        unitScore = data.unitScore;
        otherScore = data.otherScore;
        seconds = data.timeelaspe;
    }
    test::StateTest::forgetSingletons();
    std::filesystem::remove_all(folder);
    const int total = PanelGameOver::totalScore(unitScore, otherScore, seconds);
    EXPECT_LT(total, 0);  // it did wrap
    EXPECT_NE(out.str().find("\"totalScore\":" + std::to_string(total) + ","), std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace hg
