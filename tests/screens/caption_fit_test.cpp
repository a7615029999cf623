#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/font_finder.hpp"
#include "platform/sdl/sdl_painter.hpp"
#include "platform/sdl/sdl_video.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/ui/ui_order.hpp"
#include "screens/caption.hpp"
#include "screens/screen_walk.hpp"
#include "state/language_table.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {

// A label that shows a caption key: where it is, how big, in which font size.
struct LabelUse {
    std::string where;
    Vec2 size;
    int fontSize = 0;
    Text::Align alignment = Text::Align::Centre;
    std::string suffix;  // drawn after the caption ("Unlocks at level" + " 59")
    Vec2 control;        // the button or switch the label is the caption of; 0 x 0: none
    bool operator<(const LabelUse& o) const {
        return std::tie(where, suffix, fontSize) < std::tie(o.where, o.suffix, o.fontSize);
    }
};

// A caption keeps this far from either side of its button (reference pixels), so it never
// touches the rim.
constexpr float kButtonMargin = 10.0f;
// The window sizes the game is looked at in: a desktop window and a phone.
const Vec2 kWindows[] = {{1280, 720}, {800, 450}};

// Keys that share one label with the first of their family: every level name shows in the tip;
// the result screen's replay button says "saved" in the label of its "save".
const char* const kFamilies[] = {"\xE5\x85\xB3\xE5\x8D\xA1", "saveReplay"};  // 关卡N
// Keys no label shows, and why.
const std::map<std::string, std::string> kNotInALabel = {
    {"videoNotReady", "a log line while no video is ready"},
};

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p && !p->getComponent<Canvas>(); p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Walks every screen in English and notes, for each caption key, the labels that show it; then
// draws the text of every key in every language into each of those labels, as the painter draws
// it, at both window sizes.
class CaptionFitTest : public test::ScreenWalk {
protected:
    void SetUp() override {
        ScreenWalk::SetUp();
        english_ = loadLanguageFile(Localization::defaultLanguageFiles()[0]).table;
        for (const auto& [key, text] : english_) keyOfText_[text] = key;
    }

    void onScreen(const std::string& /*step*/) override {
        for (const Scene* scene : runtime->loadedScenes()) {
            scene->visit(
                [&](GameObject& o) {
                    noteCaptionKey(o);
                    if (const Text* label = o.getComponent<Text>()) noteText(o, *label);
                    return true;
                },
                false);
        }
    }

    // A label whose text is a key's English text, or that text and a number.
    void noteText(const GameObject& o, const Text& label) {
        auto exact = keyOfText_.find(label.text);
        if (exact != keyOfText_.end()) {
            note(exact->second, o, label, "");
            return;
        }
        // A notice: the key's text, ": " and a cause.
        const std::size_t colon = label.text.find(": ");
        if (colon != std::string::npos) {
            auto notice = keyOfText_.find(label.text.substr(0, colon));
            if (notice != keyOfText_.end()) {
                note(notice->second, o, label, label.text.substr(colon));
                return;
            }
        }
        const std::size_t space = label.text.rfind(' ');
        if (space == std::string::npos || !isNumber(label.text.substr(space + 1))) return;
        auto stem = keyOfText_.find(label.text.substr(0, space));
        if (stem != keyOfText_.end()) note(stem->second, o, label, " 59");
    }

    // A Caption puts its key into the first label under it, shown or not.
    void noteCaptionKey(const GameObject& o) {
        const Caption* caption = o.getComponent<Caption>();
        const Text* label = caption ? screens::firstText(const_cast<GameObject*>(&o)) : nullptr;
        if (label) note(caption->key, *label->gameObject(), *label, "");
    }

    void note(const std::string& key, const GameObject& o, const Text& label,
              const std::string& suffix) {
        const UiBox box = uiBoxOf(o);
        Vec2 control;
        const GameObject* parent = o.parent();
        if (parent && (parent->getComponent<Button>() || parent->getComponent<Toggle>())) {
            const UiBox around = uiBoxOf(*parent);
            control = {around.width, around.height};
        }
        uses_[key].insert(LabelUse{
            pathOf(o), {box.width, box.height}, label.fontSize, label.alignment, suffix, control});
    }

    // Level names and the like: each key of a family is drawn in the labels of all of them.
    void shareFamilies() {
        for (const char* family : kFamilies) {
            std::set<LabelUse> shared;
            for (const auto& [key, uses] : uses_)
                if (key.rfind(family, 0) == 0) shared.insert(uses.begin(), uses.end());
            for (const auto& [key, text] : english_)
                if (key.rfind(family, 0) == 0) uses_[key].insert(shared.begin(), shared.end());
        }
    }

    void expectFits(TextCache& texts, int language, const std::string& key, const std::string& text,
                    const LabelUse& use, const Vec2& window) {
        const float scale = Viewport::fit(window.x, window.y).scale;
        UiDraw d;
        d.kind = UiDraw::Kind::Text;
        d.text = text + use.suffix;
        d.size = {use.size.x * scale, use.size.y * scale};
        d.fontSize = static_cast<float>(use.fontSize) * scale;
        d.alignment = use.alignment;
        d.color = ui::kInk;
        const TextCache::Label* drawn = SdlPainter::captionOf(texts, d);
        ASSERT_NE(drawn, nullptr) << key;
        const std::string what = "language " + std::to_string(language) + ", key " + key + " \"" +
                                 d.text + "\" in " + use.where + " at " +
                                 std::to_string(static_cast<int>(window.x)) + "x" +
                                 std::to_string(static_cast<int>(window.y));
        const float width = static_cast<float>(drawn->width);
        const float height = static_cast<float>(drawn->height);
        EXPECT_TRUE(width <= d.size.x + 0.5f && height <= d.size.y + 0.5f)
            << what << ": drawn " << drawn->width << "x" << drawn->height << ", label " << d.size.x
            << "x" << d.size.y;
        if (use.control.x > 0) {
            EXPECT_LE(width, (use.control.x - 2 * kButtonMargin) * scale + 0.5f)
                << what << ": touches the button's sides";
        }
    }

    LanguageTable english_;
    std::map<std::string, std::string> keyOfText_;
    std::map<std::string, std::set<LabelUse>> uses_;
};

TEST_F(CaptionFitTest, EveryCaptionOfEveryLanguageFitsEveryLabelThatShowsIt) {
    startRun(0);
    walkEverything();
    shareFamilies();
    for (const auto& [key, text] : english_) {
        if (kNotInALabel.count(key) == 0)
            EXPECT_FALSE(uses_[key].empty()) << "no screen shows the caption key " << key;
        else
            EXPECT_TRUE(uses_[key].empty()) << key << " is shown after all";
    }

    std::string error;
    SdlVideo::Config config;
    config.offscreen = true;
    auto video = SdlVideo::open(config, error);
    ASSERT_TRUE(video) << error;
    TextCache texts(video->renderer(), findCaptionFont());
    ASSERT_TRUE(texts.hasFont());
    const std::vector<std::string> files = Localization::defaultLanguageFiles();
    for (std::size_t language = 0; language < files.size(); ++language) {
        const LanguageTable table = loadLanguageFile(files[language]).table;
        for (const auto& [key, uses] : uses_) {
            for (const LabelUse& use : uses) {
                for (const Vec2& window : kWindows)
                    expectFits(texts, static_cast<int>(language), key, textOrKey(table, key), use,
                               window);
            }
        }
    }
}

}  // namespace
}  // namespace hg
