#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "app/game_app.hpp"
#include "app/headless_battle.hpp"
#include "app/scenario_bindings.hpp"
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
