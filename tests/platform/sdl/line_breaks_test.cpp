/*
 * Checks how captions are cut into lines, against a measuring function instead of a real font. The
 * test passes tenPerSign to greedyLines, balancedLines and widestLine, so a width of 100 holds ten
 * code points and the expected lines can be counted by hand. One table fixes exact lines for
 * chosen texts, and a sweep over many widths checks properties that hold whatever the line count.
 * The remaining tests cover the ellipsis replacement and which signs allow a break on either side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/font_set.hpp"
#include "platform/sdl/line_breaks.hpp"

namespace hg {
namespace {

// Every sign ten pixels wide: widths read as counts of signs.
int tenPerSign(const std::string& utf8) { return 10 * static_cast<int>(decodeUtf8(utf8).size()); }

using Lines = std::vector<std::string>;

// One text at one width with both expected results; equal lists state that balancing must leave
// the greedy lines as they are.
struct BreakCase {
    const char* what;
    const char* text;
    // In the units of tenPerSign, ten per code point; 0 means no limit, so only line feeds break
    // the text.
    int width;
    Lines greedy;
    Lines balanced;
};

// Worked example, "Each upgrade costs one crystal" at 260: the first four words take 22 signs,
// 220, and adding " crystal" would make 300, so greedy leaves that word alone. Balancing keeps two
// lines but splits them 120 and 170.
const BreakCase breakCases[] = {
    {"fits on one line", "Play now", 100, {"Play now"}, {"Play now"}},
    {"no width: line feeds only",
     "Start a\nnew game",
     0,
     {"Start a", "new game"},
     {"Start a", "new game"}},
    {"the last word would stand alone",
     "Each upgrade costs one crystal",
     260,
     {"Each upgrade costs one", "crystal"},
     {"Each upgrade", "costs one crystal"}},
    {"each paragraph on its own",
     "aaa bbb ccc\nd",
     80,
     {"aaa bbb", "ccc", "d"},
     {"aaa bbb", "ccc", "d"}},
    {"a word wider than the line keeps a line of its own",
     "a Donaudampfschiff b",
     60,
     {"a", "Donaudampfschiff", "b"},
     {"a", "Donaudampfschiff", "b"}},
    {"punctuation after a space stays with its word",
     "Tout est prêt ?",
     130,
     {"Tout est", "prêt ?"},
     {"Tout est", "prêt ?"}},
    // 敵が来る。家を守れ！: breaks between any two signs, but not before 。 or ！
    {"Chinese and Japanese break between signs",
     "\xE6\x95\xB5\xE3\x81\x8C\xE6\x9D\xA5\xE3\x82\x8B\xE3\x80\x82\xE5\xAE\xB6\xE3\x82\x92"
     "\xE5\xAE\x88\xE3\x82\x8C\xEF\xBC\x81",
     40,
     {"\xE6\x95\xB5\xE3\x81\x8C\xE6\x9D\xA5", "\xE3\x82\x8B\xE3\x80\x82\xE5\xAE\xB6\xE3\x82\x92",
      "\xE5\xAE\x88\xE3\x82\x8C\xEF\xBC\x81"},
     {"\xE6\x95\xB5\xE3\x81\x8C\xE6\x9D\xA5", "\xE3\x82\x8B\xE3\x80\x82\xE5\xAE\xB6\xE3\x82\x92",
      "\xE5\xAE\x88\xE3\x82\x8C\xEF\xBC\x81"}},
    // 強化1回、各能力は6まで。: balanced at the pause 、 rather than inside 各能力
    {"Japanese breaks after a pause of the sentence",
     "\xE5\xBC\xB7\xE5\x8C\x96\x31\xE5\x9B\x9E\xE3\x80\x81\xE5\x90\x84\xE8\x83\xBD\xE5\x8A\x9B"
     "\xE3\x81\xAF\x36\xE3\x81\xBE\xE3\x81\xA7\xE3\x80\x82",
     100,
     {"\xE5\xBC\xB7\xE5\x8C\x96\x31\xE5\x9B\x9E\xE3\x80\x81\xE5\x90\x84\xE8\x83\xBD\xE5\x8A\x9B"
      "\xE3\x81\xAF\x36",
      "\xE3\x81\xBE\xE3\x81\xA7\xE3\x80\x82"},
     {"\xE5\xBC\xB7\xE5\x8C\x96\x31\xE5\x9B\x9E\xE3\x80\x81",
      "\xE5\x90\x84\xE8\x83\xBD\xE5\x8A\x9B\xE3\x81\xAF\x36\xE3\x81\xBE\xE3\x81\xA7\xE3\x80\x82"}},
    // 「はい」: no line ends on the opening bracket, none starts with the closing one
    {"brackets hold on to what they enclose",
     "\xE3\x80\x8C\xE3\x81\xAF\xE3\x81\x84\xE3\x80\x8D",
     20,
     {"\xE3\x80\x8C\xE3\x81\xAF", "\xE3\x81\x84\xE3\x80\x8D"},
     {"\xE3\x80\x8C\xE3\x81\xAF", "\xE3\x81\x84\xE3\x80\x8D"}},
    // 좀비가 온다 지금: Korean breaks at its spaces only
    {"Korean breaks at spaces",
     "\xEC\xA2\x80\xEB\xB9\x84\xEA\xB0\x80 \xEC\x98\xA8\xEB\x8B\xA4",
     40,
     {"\xEC\xA2\x80\xEB\xB9\x84\xEA\xB0\x80", "\xEC\x98\xA8\xEB\x8B\xA4"},
     {"\xEC\xA2\x80\xEB\xB9\x84\xEA\xB0\x80", "\xEC\x98\xA8\xEB\x8B\xA4"}},
};

TEST(LineBreaks, CaptionsBreakAtSpacesAndBetweenSignsAndBalanceTheirLines) {
    for (const BreakCase& c : breakCases) {
        EXPECT_EQ(greedyLines(c.text, c.width, tenPerSign), c.greedy) << c.what;
        EXPECT_EQ(balancedLines(c.text, c.width, tenPerSign), c.balanced) << c.what;
    }
}

// Balancing never adds a line and never widens past the width, and its last line is never a
// lone short word under a long line.
TEST(LineBreaks, BalancedLinesKeepTheLineCountAndLeaveNoOrphanWord) {
    const char* texts[] = {
        "Heroes who get past the enemy base wear down its health bar",
        "Tap a hero button to send that hero into battle",
        "Spend it on support strikes: a squad, a tank or a bomber",
    };
    for (const char* text : texts) {
        // Widths from 12 to 40 signs. The longest word in the texts, "strikes:", takes 80, so no
        // line has to overrun the width and the check on widestLine can be strict.
        for (int width = 120; width <= 400; width += 20) {
            Lines greedy = greedyLines(text, width, tenPerSign);
            Lines balanced = balancedLines(text, width, tenPerSign);
            ASSERT_EQ(balanced.size(), greedy.size()) << text << " at " << width;
            EXPECT_LE(widestLine(balanced, tenPerSign), width) << text << " at " << width;
            // A single line has no line above it, and size() - 2 would wrap around as an unsigned
            // number.
            if (balanced.size() < 2) continue;
            const std::string& last = balanced.back();
            const std::string& before = balanced[balanced.size() - 2];
            const bool oneWord = last.find(' ') == std::string::npos;
            const bool roomAbove = before.find(' ') != std::string::npos;
            // A lone last word fails only if the line above has a second word to give and is over
            // three times as wide: under a line of 220, "crystal" with 70 would fail, as 220 >
            // 210.
            EXPECT_FALSE(oneWord && roomAbove && tenPerSign(before) > 3 * tenPerSign(last))
                << text << " at " << width << ": \"" << before << "\" / \"" << last << "\"";
        }
    }
}

TEST(LineBreaks, TheEllipsisIsDrawnAsThreeFullStopsInEveryLanguage) {
    EXPECT_EQ(drawableCaption("Your video is playing\xE2\x80\xA6"), "Your video is playing...");
    // Two ellipses in a row become six full stops, so each occurrence is replaced, not just the
    // first.
    EXPECT_EQ(drawableCaption("\xE5\x8A\xA8\xE7\x94\xBB\xE2\x80\xA6\xE2\x80\xA6"),
              "\xE5\x8A\xA8\xE7\x94\xBB......");
    EXPECT_EQ(drawableCaption("no ellipsis"), "no ellipsis");
}

TEST(LineBreaks, SignsThatBreakAnywhere) {
    EXPECT_TRUE(breaksAnywhere(U'敵'));
    EXPECT_TRUE(breaksAnywhere(U'ゾ'));
    EXPECT_FALSE(breaksAnywhere(U'좀'));  // Hangul: words and spaces
    EXPECT_FALSE(breaksAnywhere(U'é'));
    // Given by number because the sign looks like an ordinary blank in the source.
    EXPECT_FALSE(breaksAnywhere(0x3000));  // the ideographic space is a space
}

}  // namespace
}  // namespace hg
