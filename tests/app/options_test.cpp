#include "app/options.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hg {
namespace {

// Parses a command line given as words after the program name; the exit code, if any.
std::optional<int> parse(std::vector<std::string> words, Options& out) {
    words.insert(words.begin(), "houseguard");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::optional<int> code = parseOptions(static_cast<int>(argv.size()), argv.data(), out);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return code;
}

// A limit the headless battle turns into a frame count: beyond about 1e17 seconds that count no
// longer fits a whole number and the battle ended at once as "stuck"; infinity and NaN likewise.
TEST(Options, MaxSecondsOutOfRangeIsABadValue) {
    for (const char* value : {"1e300", "1e10", "inf", "nan", "0", "-5"}) {
        Options out;
        EXPECT_EQ(parse({"--headless", "--level", "1", "--max-seconds", value}, out), 2) << value;
    }
    Options out;
    EXPECT_EQ(parse({"--headless", "--level", "1", "--max-seconds", "1e9"}, out), std::nullopt);
    EXPECT_EQ(out.maxSeconds, 1e9);
}

// The preview is a scene of its own in the window: a battle, a script or headless play cannot
// go with it; a language and a screenshot can.
TEST(Options, PreviewGoesWithALanguageOrAScreenshotOnly) {
    const std::string script =
        (std::filesystem::temp_directory_path() / "hg-options-preview.hgs").string();
    std::ofstream(script) << "frames 1\n";
    Options scripted;
    ASSERT_EQ(parse({"--script", script}, scripted), std::nullopt);  // the file itself is fine
    const std::vector<std::vector<std::string>> refused = {
        {"--preview", "--level", "3"},
        {"--preview", "--headless"},
        {"--preview", "--script", script},
    };
    for (const auto& words : refused) {
        Options out;
        EXPECT_EQ(parse(words, out), 2) << words[1];
    }
    Options out;
    EXPECT_EQ(parse({"--preview", "--lang", "4", "--screenshot", "p.png"}, out), std::nullopt);
    EXPECT_TRUE(out.preview);
    EXPECT_EQ(out.lang, 4);
    Options plain;
    EXPECT_EQ(parse({"--lang", "4"}, plain), std::nullopt);
    EXPECT_FALSE(plain.preview);
    std::filesystem::remove(script);
}

// A replay holds its own battle; --speed paces a replay or starts a headless battle; --record
// goes with battles, not with the preview or a screenshot.
TEST(Options, ReplayRecordAndSpeedGoWhereTheyMeanSomething) {
    const std::vector<std::vector<std::string>> refused = {
        {"--replay", "r", "--level", "3"},
        {"--replay", "r", "--seed", "3"},
        {"--replay", "r", "--autoplay"},
        {"--replay", "r", "--record", "s"},
        {"--replay", "r", "--preview"},
        {"--record", "r", "--screenshot", "p.png"},
        {"--speed", "2"},
        {"--level", "3", "--speed", "4"},
        {"--replay", "r", "--speed", "3"},
        {"--headless", "--level", "3", "--speed", "0"},
    };
    for (const auto& words : refused) {
        Options out;
        EXPECT_EQ(parse(words, out), 2) << words[0] << " " << words[2];
    }
    Options replay;
    EXPECT_EQ(parse({"--headless", "--replay", "r", "--speed", "4"}, replay), std::nullopt);
    EXPECT_EQ(replay.replay, "r");
    EXPECT_EQ(replay.speed, 4);
    Options battle;
    EXPECT_EQ(parse({"--headless", "--level", "3", "--record", "f", "--speed", "2"}, battle),
              std::nullopt);
    EXPECT_EQ(battle.record, "f");
    EXPECT_EQ(battle.speed, 2);
}

}  // namespace
}  // namespace hg
