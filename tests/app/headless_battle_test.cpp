#include <gtest/gtest.h>

#include <sstream>

#include "app/game_app.hpp"
#include "app/headless_battle.hpp"
#include "app/scenario_bindings.hpp"
#include "platform/runtime.hpp"
#include "screens/panel_fade.hpp"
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

}  // namespace
}  // namespace hg
