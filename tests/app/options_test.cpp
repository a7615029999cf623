#include "app/options.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hg
