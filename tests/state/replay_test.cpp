#include "state/replay.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/build_info.hpp"

namespace hg {
namespace {

// A replay with every field away from its default and inputs of each kind.
Replay sample() {
    Replay r;
    r.gameVersion = build::kVersion;
    r.level = 12;
    // The largest 64-bit unsigned value, which would not survive a detour through a signed or
    // floating-point number.
    r.seed = 18446744073709551615ull;
    r.draws = 42;
    r.startMenu = true;
    r.speed = 2;
    r.progress.heroStates = {"1_2_3", "0_0_0", "6_6_6", "0_1_0", "2_0_1"};
    r.progress.crystals = 77;
    r.progress.superBoxes = 0;
    r.progress.levelPassed = 13;
    r.progress.sound = 1;
    r.progress.sfx = 0;
    r.limit = 600;
    r.steps = 30000;
    r.outcome = "timeout";
    // An input names either a control or a key. Steps may repeat, as 2000 does, but must not go
    // down. One control name contains a space, so reading must not stop there. The last value is
    // the line, left at 0 because the parser fills it in.
    r.inputs = {{0, "", "speed", false, 0},       {1, "h1", "", false, 0},
                {2000, "superBox", "", false, 0}, {2000, "PanelConfirmSupport/btnYes", "", true, 0},
                {2000, "", "back", true, 0},      {29999, "levelButton (Clone)", "", false, 0}};
    return r;
}

TEST(ReplayTextTest, ReadsBackWhatItWrites) {
    const Replay written = sample();
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay(replayText(written), "r.hgreplay", read, error)) << error;
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.level, 12);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.draws, 42u);
    EXPECT_TRUE(read.startMenu);
    EXPECT_EQ(read.speed, 2.0f);
    EXPECT_EQ(read.progress.heroStates, written.progress.heroStates);
    EXPECT_EQ(read.progress.crystals, 77);
    EXPECT_EQ(read.progress.superBoxes, 0);
    EXPECT_EQ(read.progress.levelPassed, 13);
    EXPECT_EQ(read.progress.sound, 1);
    EXPECT_EQ(read.limit, 600);
    EXPECT_EQ(read.steps, 30000);
    EXPECT_EQ(read.outcome, "timeout");
    ASSERT_EQ(read.inputs.size(), written.inputs.size());
    for (std::size_t i = 0; i < read.inputs.size(); ++i) {
        EXPECT_EQ(read.inputs[i].step, written.inputs[i].step) << i;
        EXPECT_EQ(read.inputs[i].control, written.inputs[i].control) << i;
        EXPECT_EQ(read.inputs[i].key, written.inputs[i].key) << i;
        EXPECT_EQ(read.inputs[i].paused, written.inputs[i].paused) << i;
        // Compared with the position in the text and not with the sample, whose line fields are 0.
        EXPECT_EQ(read.inputs[i].line, 22 + static_cast<int>(i)) << i;  // after the 21 header lines
    }
    // Writing the result once more must give the same text, which also covers written fields not
    // compared one by one above.
    EXPECT_EQ(replayText(read), replayText(written));
}

// The sample's text with its line `line` (1 = the first) replaced, or cut off before it.
std::string withLine(int line, const std::string& text) {
    std::string all = replayText(sample());
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = all.find('\n', start) + 1;
    const std::size_t end = all.find('\n', start);
    // The line feed at `end` is kept, so the lines after the replaced one keep their numbers.
    return all.substr(0, start) + text + all.substr(end);
}

std::string cutBefore(int line) {
    std::string all = replayText(sample());
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = all.find('\n', start) + 1;
    return all.substr(0, start);
}

// A text that must be refused, and the start of the message expected for it.
struct BrokenCase {
    const char* what;
    std::string text;
    std::string message;  // after "r.hgreplay:"
};

TEST(ReplayTextTest, RefusesBrokenFilesNamingTheLine) {
    // Must stay above build::kVersion, or the line would be accepted.
    const std::string newer = "9999.0.0";
    const BrokenCase cases[] = {
        {"empty", "", "1: the file ends here, before its last line \"end\": it is truncated"},
        {"not a replay", withLine(1, "{\"level\":3}"),
         "1: not a replay file: it should begin with \"houseguard-replay 1\""},
        {"other format version", withLine(1, "houseguard-replay 2"),
         "1: replay format version 2, but this game reads version 1 only"},
        {"newer game", withLine(2, "game " + newer),
         "2: recorded by houseguard 9999.0.0, newer than this game (" +
             std::string(build::kVersion) + ")"},
        {"game no version", withLine(2, "game tomorrow"),
         "2: the field \"game\" is no version number: \"tomorrow\""},
        {"missing field", withLine(3, "seed 4"),
         "3: expected the field \"level VALUE\", found \"seed 4\""},
        {"level out of range", withLine(3, "level 60"),
         "3: the field \"level\" must be a whole number from -1 to 59, not \"60\""},
        {"seed no number", withLine(4, "seed -3"),
         "4: the field \"seed\" must be a whole number of 0 or more, not \"-3\""},
        {"start", withLine(6, "start title"),
         "6: the field \"start\" must be \"level\" or \"menu\", not \"title\""},
        {"speed", withLine(7, "speed fast"),
         "7: the field \"speed\" must be a number from 0 to 100, not \"fast\""},
        {"hero state", withLine(10, "hero2 1_2"), "10: the field \"hero2\" is no hero state: "},
        {"sound", withLine(16, "sound 2"),
         "16: the field \"sound\" must be a whole number from 0 to 1, not \"2\""},
        {"limit", withLine(18, "limit 0"), "18: the field \"limit\" must be above 0"},
        {"outcome", withLine(20, "outcome draw"),
         "20: unknown outcome \"draw\" (one of win, fail, timeout, left, stuck)"},
        {"input no step", withLine(23, "h1"),
         "23: expected an input \"STEP CONTROL\", found \"h1\""},
        {"input out of order", withLine(25, "3 superBox"),
         "25: step 3 is out of order (from 2000 to the battle's 30000 steps)"},
        {"input beyond the end", withLine(27, "30001 h2"),
         "27: step 30001 is out of order (from 2000 to the battle's 30000 steps)"},
        {"unknown key", withLine(22, "0 key:jump"),
         "22: unknown key \"jump\" (the keys are back and speed)"},
        {"no control", withLine(23, "1 "), "23: the input names no control"},
        {"control character", withLine(23, "1 h1\r\r"),
         "23: the control name \"h1\r\" holds a control character"},
        {"truncated in the inputs", cutBefore(25),
         "25: the file ends here, before its last line \"end\": it is truncated"},
        {"truncated before end", cutBefore(28),
         "28: the file ends here, before its last line \"end\": it is truncated"},
        {"more inputs than counted", withLine(28, "29999 h1"),
         "28: expected \"end\" after the inputs, found \"29999 h1\""},
    };
    for (const BrokenCase& c : cases) {
        Replay out;
        out.level = 5;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, "r.hgreplay", out, error)) << c.what;
        const std::string expected = "r.hgreplay:" + c.message;
        // Only the beginning is compared, so a case may leave off the tail of a message, as the
        // hero state case does.
        EXPECT_EQ(error.substr(0, expected.size()), expected) << c.what;
        EXPECT_EQ(out.level, 5) << c.what << ": a refused file changes nothing";
    }
}

TEST(ReplayTextTest, VersionsCompareByNumbers) {
    struct Case {
        const char* a;
        const char* b;
        // Only the sign counts: 1 when a is newer, -1 when it is older, 0 when they are equal.
        int order;
        bool valid;
    };
    // Compared as text, 1.2.10 would come before 1.2.9. Parts left out count as 0, which makes 0.1
    // equal to 0.1.0 and puts the empty version below 1.0.
    const Case cases[] = {{"1.2.10", "1.2.9", 1, true}, {"0.1.0", "0.1.0", 0, true},
                          {"0.1", "0.1.0", 0, true},    {"0.1.0", "0.2", -1, true},
                          {"1.x", "1.0", 0, false},     {"", "1.0", -1, true}};
    for (const Case& c : cases) {
        // Starts as true, so the case "1.x" shows that the function itself clears it.
        bool valid = true;
        const int order = compareVersions(c.a, c.b, valid);
        EXPECT_EQ(valid, c.valid) << c.a << " " << c.b;
        if (c.valid) {
            // Brings the result down to -1, 0 or 1, so a result of any size passes as long as its
            // sign is right.
            EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " " << c.b;
        }
    }
}

TEST(ReplayTextTest, ReadsAFileOrSaysWhyNot) {
    Replay out;
    std::string error;
    EXPECT_FALSE(readReplayFile("/nonexistent/r.hgreplay", out, error));
    // The message has no line number, since there was no text to read.
    EXPECT_EQ(error, "/nonexistent/r.hgreplay: no such file");
}

}  // namespace
}  // namespace hg
