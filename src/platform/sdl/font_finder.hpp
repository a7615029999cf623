#pragma once
#include <string>

namespace hg {

// A font file chosen for the game's captions.
struct FontChoice {
    std::string path;   // empty when the system offers no font at all
    int faceIndex = 0;  // face inside a collection (.ttc)
    std::string family;
    bool preferred = false;  // one of the CJK families the game is laid out with
};

// Asks fontconfig for a font that covers Chinese, Japanese and Korean: WenQuanYi Micro Hei first,
// then Noto Sans CJK, then any font that claims Chinese, then any font at all. Everything but the
// first two families logs a warning, since captions may then show missing glyphs.
FontChoice findCaptionFont();

// A font that has a glyph for `codePoint` (for the odd sign the caption font lacks, such as
// the won sign); false when no installed font has one.
bool findFontCovering(char32_t codePoint, FontChoice& out);

}  // namespace hg
