#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <SDL.h>

#include "platform/files.hpp"
#include "platform/sdl/font_finder.hpp"
#include "platform/sdl/font_set.hpp"
#include "platform/sdl/sdl_video.hpp"
#include "platform/sdl/text_cache.hpp"
#include "state/language_table.hpp"

namespace hg {
namespace {

// An off-screen renderer for the text cache; no display needed.
std::unique_ptr<SdlVideo> offscreenVideo() {
    std::string error;
    SdlVideo::Config config;
    config.offscreen = true;
    auto video = SdlVideo::open(config, error);
    EXPECT_TRUE(video) << error;
    return video;
}

std::string hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

TEST(Captions, EveryCaptionOfEveryLanguageHasItsGlyphs) {
    FontChoice font = findCaptionFont();
    ASSERT_FALSE(font.path.empty()) << "fontconfig found no font at all";
    TextCache cache(nullptr, font);
    int files = 0, captions = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assetPath("lang"))) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        LanguageFile lang = loadLanguageFile(entry.path().string());
        for (const auto& [key, text] : lang.table) {
            ++captions;
            std::vector<char32_t> missing = cache.missingGlyphs(text);
            std::string list;
            for (char32_t cp : missing) list += hex(cp) + " ";
            EXPECT_TRUE(missing.empty())
                << entry.path().filename() << " " << key << ": " << list << "in " << font.family;
        }
    }
    EXPECT_EQ(files, 7);
    EXPECT_GT(captions, 7 * 20);
    // The three texts the Chinese file keeps as they were when they were no caption keys.
    for (const char* fixed : {"升级英雄", "未解锁！", "人数已达上限"})
        EXPECT_TRUE(cache.missingGlyphs(fixed).empty()) << fixed;
}

TEST(Captions, MissingGlyphsAreReportedByCodePoint) {
    TextCache cache(nullptr, findCaptionFont());
    ASSERT_TRUE(cache.hasFont());
    std::vector<char32_t> missing = cache.missingGlyphs("a \xF3\xA0\x80\x81 b");  // a tag character
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], U'\U000E0001');
}

TEST(Captions, SignsTheCaptionFontLacksComeFromAFallbackFont) {
    FontSet fonts(findCaptionFont());
    ASSERT_TRUE(fonts.hasFont());
    EXPECT_EQ(fonts.faceFor(U'A'), 0);
    EXPECT_EQ(fonts.faceFor(U'升'), 0);
    EXPECT_GE(fonts.faceFor(U'\u20A9'), 0);  // the won sign of the Korean price
    EXPECT_EQ(fonts.faceFor(U'\U000E0001'), -1);

    auto video = offscreenVideo();
    ASSERT_TRUE(video);
    TextCache cache(video->renderer(), findCaptionFont());
    const TextCache::Label* digits = cache.get("1,200", 40, 0, TextCache::Align::Left);
    const TextCache::Label* price = cache.get("\u20A91,200", 40, 0, TextCache::Align::Left);
    const TextCache::Label* twoLines =
        cache.get("\u20A91,200\n1,200", 40, 0, TextCache::Align::Left);
    ASSERT_TRUE(digits && price && twoLines);
    EXPECT_GT(price->width, digits->width + 15);  // the sign takes room of its own
    EXPECT_GE(price->height, digits->height);
    EXPECT_EQ(twoLines->width, price->width);
    EXPECT_GE(twoLines->height, 2 * digits->height - 2);
}

struct Utf8Case {
    const char* text;
    std::vector<char32_t> expected;
};

TEST(Captions, Utf8DecodesAndMarksBrokenBytes) {
    const Utf8Case cases[] = {
        {"Ab", {U'A', U'b'}},           {"\xC3\xA9t\xC3\xA9", {U'é', U't', U'é'}},
        {"\xE5\x8D\x87", {U'升'}},      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"\xE5\x8D", {0xfffd, 0xfffd}},  // cut short
        {"\x80z", {0xfffd, U'z'}},       // a continuation byte alone
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

TEST(Captions, CachedLabelsAreReusedAndKeyedBySizeAndWrap) {
    auto video = offscreenVideo();
    ASSERT_TRUE(video);
    TextCache cache(video->renderer(), findCaptionFont());
    ASSERT_TRUE(cache.hasFont());
    const TextCache::Label* a = cache.get("人数已达上限", 32, 0, TextCache::Align::Centre);
    ASSERT_TRUE(a);
    EXPECT_GT(a->width, 6 * 24);
    EXPECT_GT(a->height, 24);
    EXPECT_EQ(cache.get("人数已达上限", 32, 0, TextCache::Align::Centre), a);
    const TextCache::Label* big = cache.get("人数已达上限", 64, 0, TextCache::Align::Centre);
    ASSERT_TRUE(big);
    EXPECT_GT(big->width, a->width * 3 / 2);
    const TextCache::Label* wrapped = cache.get("人数已达上限", 32, 100, TextCache::Align::Centre);
    ASSERT_TRUE(wrapped);
    EXPECT_LE(wrapped->width, 100);
    EXPECT_GT(wrapped->height, a->height);  // broken over lines
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.get("", 32, 0, TextCache::Align::Left), nullptr);
}

// A caption whose text changes (a count going up) leaves its old labels behind: those not drawn
// for a couple of seconds go, however few the cache holds, while one drawn every frame stays the
// same texture.
TEST(Captions, LabelsNotDrawnLatelyAreDroppedAndDrawnOnesKept) {
    auto video = offscreenVideo();
    ASSERT_TRUE(video);
    TextCache cache(video->renderer(), findCaptionFont());
    ASSERT_TRUE(cache.hasFont());
    const TextCache::Label* title = cache.get("Wave", 32, 0, TextCache::Align::Left);
    ASSERT_TRUE(title);
    for (int frame = 0; frame < 300; ++frame) {
        EXPECT_EQ(cache.get("Wave", 32, 0, TextCache::Align::Left), title) << frame;
        ASSERT_TRUE(cache.get(std::to_string(frame / 10), 32, 0, TextCache::Align::Left));
        cache.endFrame();
    }
    // The title and the counts of the last two seconds or so, not the thirty counts shown.
    EXPECT_GE(cache.labelCount(), 2u);
    EXPECT_LE(cache.labelCount(), 1u + 16u);
    std::size_t bytes = cache.pixelBytes();
    for (int frame = 0; frame < 300; ++frame) {
        EXPECT_EQ(cache.get("Wave", 32, 0, TextCache::Align::Left), title) << frame;
        cache.endFrame();
    }
    EXPECT_EQ(cache.labelCount(), 1u);
    EXPECT_EQ(cache.pixelBytes(), static_cast<std::size_t>(title->width) * title->height * 4);
    EXPECT_LT(cache.pixelBytes(), bytes);
}

// A word longer than its label is drawn smaller rather than broken in two; text that wraps
// between words, or in signs that may break anywhere, keeps its size.
TEST(Captions, AWordTooLongForItsLabelIsDrawnSmallerInsteadOfBroken) {
    FontSet fonts(findCaptionFont());
    ASSERT_TRUE(fonts.hasFont());
    struct FitCase {
        const char* text;
        int size;
        int wrap;
        bool smaller;
    };
    const FitCase cases[] = {
        {"Feindbasis", 22, 100, true},
        {"Enemy Base", 22, 100, false},  // breaks at the space
        {"\xE6\x95\x8C\xE6\x96\xB9\xE5\x9F\xBA\xE5\x9C\xB0\xE6\x95\x8C\xE6\x96\xB9", 22, 50,
         false},                          // 敌方基地敌方: breaks anywhere
        {"Kristallbonus", 22, 0, false},  // no wrapping asked for
        {"Kristallbonus", 22, 400, false},
    };
    for (const FitCase& c : cases) {
        int fitted = fonts.sizeFittingWords(c.text, c.size, c.wrap);
        if (c.smaller)
            EXPECT_LT(fitted, c.size) << c.text;
        else
            EXPECT_EQ(fitted, c.size) << c.text;
    }
    // Never below 60 % of the size asked for, however narrow the label.
    EXPECT_EQ(fonts.sizeFittingWords("Donaudampfschifffahrt", 22, 20), 14);

    auto video = offscreenVideo();
    ASSERT_TRUE(video);
    TextCache cache(video->renderer(), findCaptionFont());
    const TextCache::Label* oneLine = cache.get("Feindbasis", 22, 0, TextCache::Align::Centre);
    const TextCache::Label* fitted = cache.get("Feindbasis", 22, 100, TextCache::Align::Centre);
    ASSERT_TRUE(oneLine && fitted);
    ASSERT_GT(oneLine->width, 100);  // the case is real: at full size the word is too wide
    EXPECT_LE(fitted->width, 100);
    EXPECT_LE(fitted->height, oneLine->height);  // still one line
}

// A caption too tall for its label at the asked size is drawn smaller until its lines fit the
// height too; the height the layout counts on is the height the renderer draws.
TEST(Captions, ACaptionTooTallForItsLabelIsDrawnSmallerUntilItFits) {
    FontSet fonts(findCaptionFont());
    ASSERT_TRUE(fonts.hasFont());
    FontSet::Layout free = fonts.layOut("Enemy Base", 22, 100, 0);
    FontSet::Layout boxed = fonts.layOut("Enemy Base", 22, 100, 32);
    ASSERT_EQ(free.lines.size(), 2u);  // the case is real: at full size it takes two lines
    EXPECT_EQ(free.pixelSize, 22);
    EXPECT_EQ(boxed.lines, (std::vector<std::string>{"Enemy Base"}));
    EXPECT_LT(boxed.pixelSize, 22);
    EXPECT_GE(boxed.pixelSize, 14);
    for (const char* text : {"one", "one\ntwo", "\xE4\xB8\x80\n\xE4\xBA\x8C\n\xE2\x82\xA9"}) {
        SDL_Surface* drawn = fonts.render(text, 24, 0, FontSet::Align::Centre, {});
        ASSERT_NE(drawn, nullptr);
        std::size_t lines = 1;
        for (const char* c = text; *c; ++c) lines += *c == '\n';
        EXPECT_LE(drawn->h, fonts.blockHeight(lines, 24)) << text;
        EXPECT_GE(drawn->h, fonts.blockHeight(lines, 24) - 2) << text;
        SDL_FreeSurface(drawn);
    }

    auto video = offscreenVideo();
    ASSERT_TRUE(video);
    TextCache cache(video->renderer(), findCaptionFont());
    const TextCache::Label* wrapped = cache.get("Enemy Base", 22, 100, TextCache::Align::Centre);
    const TextCache::Label* fitted =
        cache.get("Enemy Base", 22, 100, TextCache::Align::Centre, {}, 32);
    ASSERT_TRUE(wrapped && fitted);
    EXPECT_GT(wrapped->height, 32);
    EXPECT_LE(fitted->height, 32);
    EXPECT_LE(fitted->width, 100);
}

TEST(Captions, LongLinesAreBalancedAndTheEllipsisSitsOnTheBaseline) {
    FontSet fonts(findCaptionFont());
    ASSERT_TRUE(fonts.hasFont());
    FontSet::Layout tip = fonts.layOut(
        "Spend crystals to train your heroes.\nEach upgrade costs 1 crystal; every stat goes up to "
        "level 6.",
        24, 600, 0);
    ASSERT_EQ(tip.lines.size(), 3u);
    EXPECT_NE(tip.lines.back(), "level 6.");  // the greedy break would leave it alone
    EXPECT_EQ(fonts.layOut("Dein Video l\xC3\xA4uft \xE2\x80\xA6", 24, 0, 0).lines,
              (std::vector<std::string>{"Dein Video l\xC3\xA4uft ..."}));
}

}  // namespace
}  // namespace hg
