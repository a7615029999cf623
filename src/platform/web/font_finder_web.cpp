// Browser back end of the font finder: no system fonts, only the two the page ships in its asset
// package (cut down at build time to the characters the game draws, tools/web).
#include "platform/asset_folder.hpp"
#include "platform/sdl/font_finder.hpp"

namespace hg {

FontChoice findCaptionFont() {
    FontChoice choice;
    choice.path = assetPath("fonts/caption.ttf");
    choice.family = "WenQuanYi Micro Hei";
    choice.preferred = true;
    return choice;
}

// The font set checks that the face has the glyph; the shipped fallback is the only other face.
bool findFontCovering(char32_t, FontChoice& out) {
    out = FontChoice{};
    out.path = assetPath("fonts/fallback.ttf");
    out.family = "DejaVu Sans";
    return true;
}

}  // namespace hg
