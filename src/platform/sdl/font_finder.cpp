/*
 * Asks fontconfig for font files and checks its answers, because FcFontMatch returns the nearest
 * font it has even when nothing really fits. match tests family and language, findFontCovering
 * tests for a single sign, and both hand the found pattern to describe, which copies out the path,
 * face index and family. findCaptionFont calls match with ever looser demands until one is met.
 */
#include "platform/sdl/font_finder.hpp"

#include <fontconfig/fontconfig.h>

#include "platform/log.hpp"

namespace hg {
namespace {

// In order of preference. match compares them as prefixes, so the last one also accepts its
// regional fonts, such as "Noto Sans CJK JP".
const char* const kPreferredFamilies[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC",
                                          "Noto Sans CJK"};

// Reads file, index and family out of a matched pattern.
bool describe(FcPattern* font, FontChoice& out) {
    // The strings fontconfig returns belong to the pattern, so they are copied before the caller
    // destroys it. Only the file is required; a missing index or family leaves that field as it
    // was.
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    out.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) out.faceIndex = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
        out.family = reinterpret_cast<const char*>(family);
    return true;
}

// The best match for a pattern; `family` (if given) must be what fontconfig actually found, since
// fontconfig always answers with something.
bool match(const char* family, const char* lang, FontChoice& out) {
    FcPattern* pattern = FcPatternCreate();
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    // Both substitutions have to come before FcFontMatch, which expects a pattern already filled
    // in with the configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return false;
    FontChoice found;
    bool ok = describe(font, found);
    if (ok && lang) {
        FcLangSet* has = nullptr;
        // A font for Chinese of another territory passes; only a different language is refused.
        // `has` belongs to `font`, so it is read before that is destroyed.
        ok = FcPatternGetLangSet(font, FC_LANG, 0, &has) == FcResultMatch &&
             FcLangSetHasLang(has, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
    }
    FcPatternDestroy(font);
    if (ok && family) ok = found.family.rfind(family, 0) == 0;
    // `out` changes only on success, so findCaptionFont can pass the same choice to one attempt
    // after another.
    if (ok) out = found;
    return ok;
}

}  // namespace

bool findFontCovering(char32_t codePoint, FontChoice& out) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(codePoint));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    if (!font) return false;
    FcCharSet* has = nullptr;
    FontChoice found;
    bool ok = FcPatternGetCharSet(font, FC_CHARSET, 0, &has) == FcResultMatch &&
              FcCharSetHasChar(has, static_cast<FcChar32>(codePoint)) && describe(font, found);
    FcPatternDestroy(font);
    if (ok) out = found;
    return ok;
}

FontChoice findCaptionFont() {
    FontChoice choice;
    // The path is still empty here, which FontSet takes as having no font.
    if (!FcInit()) {
        log::warn("fontconfig could not start; captions will not be drawn");
        return choice;
    }
    for (const char* family : kPreferredFamilies) {
        if (match(family, "zh-cn", choice)) {
            choice.preferred = true;
            return choice;
        }
    }
    if (match(nullptr, "zh-cn", choice)) {
        log::warn("no WenQuanYi Micro Hei or Noto Sans CJK font; captions use \"" + choice.family +
                  "\" (install fonts-wqy-microhei)");
        return choice;
    }
    if (match(nullptr, nullptr, choice)) {
        log::warn("no font covers Chinese; captions use \"" + choice.family +
                  "\" and some will show missing glyphs (install fonts-wqy-microhei)");
        return choice;
    }
    log::warn("fontconfig offers no font; captions will not be drawn");
    return FontChoice{};
}

}  // namespace hg
