#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_walk.hpp"

namespace hg {
namespace {

// The first code point at or above U+2E80 (the CJK blocks) in a UTF-8 text, or 0 for none.
char32_t firstCjk(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        for (int k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (cp >= 0x2E80) return cp;
        i += static_cast<std::size_t>(length);
    }
    return 0;
}

// Every label on every screen of the walk is read.
class CaptionLanguageTest : public test::ScreenWalk {
protected:
    // Every label shown now holds no character of the CJK blocks.
    void onScreen(const std::string& step) override {
        for (const Scene* scene : runtime->loadedScenes()) {
            scene->visit(
                [&](GameObject& o) {
                    const Text* label = o.getComponent<Text>();
                    if (label && label->enabled() && firstCjk(label->text) != 0)
                        ADD_FAILURE() << "language " << language_ << ", " << step << ": label \""
                                      << o.name() << "\" shows \"" << label->text << "\"";
                    return true;
                },
                true);
        }
    }
};

TEST_F(CaptionLanguageTest, EveryPanelAndTipInEnglishAndGermanShowsNoChineseCharacters) {
    for (int language : {0, 2}) {
        startRun(language);
        walkEverything();
    }
}

TEST(CjkCharacters, AreFoundByCodePoint) {
    EXPECT_EQ(firstCjk("Level 3"), 0u);
    EXPECT_EQ(firstCjk("Gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x80\xA6"),
              0u);                                     // Grüße …
    EXPECT_EQ(firstCjk("x \xE5\x8D\x87"), U'\u5347');  // 升
    EXPECT_EQ(firstCjk("\xE2\xBA\x80"), U'\u2E80');    // the first of the blocks
    EXPECT_EQ(firstCjk("\xEF\xBC\x81"), U'\uFF01');    // ！
}

}  // namespace
}  // namespace hg
