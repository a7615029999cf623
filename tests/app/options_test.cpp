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

}  // namespace
}  // namespace hg
