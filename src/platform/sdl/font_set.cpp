/*
 * Turns UTF-8 captions into SDL surfaces and measures them, with a main font as face 0 and further
 * faces added when it lacks a sign. Text is decoded to code points, faceFor picks their faces, and
 * splitRuns joins neighbours of one face into runs, which textWidth measures and renderMixed
 * draws; text that face 0 can draw alone goes straight to SDL_ttf. Face choices and opened fonts
 * are remembered for the life of the set, failures included. layOut builds on the measurements to
 * pick a size and line breaks.
 */
#include "platform/sdl/font_set.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/log.hpp"
#include "platform/sdl/line_breaks.hpp"

namespace hg {
namespace {

constexpr int kProbeSize = 24;  // size at which glyph coverage is asked (it does not vary)

// Length of a sequence judged by its first byte; 0 for a byte that cannot start one, such as a
// continuation byte (0x80 to 0xbf).
int sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xe0) == 0xc0) return 2;
    if ((c & 0xf0) == 0xe0) return 3;
    if ((c & 0xf8) == 0xf0) return 4;
    return 0;
}

int wrappedAlign(FontSet::Align align) {
    switch (align) {
        case FontSet::Align::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case FontSet::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

// Spaces and controls take the face of the text around them.
bool neutral(char32_t cp) { return cp <= 0x20 || cp == 0x7f || cp == 0xa0 || cp == 0x3000; }

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        int n = sequenceLength(c);
        // The length is checked before a following byte is read. E4 B8 AD gives 4, then 0x138,
        // then U+4E2D.
        bool ok = n > 0 && i + n <= text.size();
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; ok && k < n; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(ok ? cp : 0xfffd);
        // After a bad sequence only one byte is skipped, so the signs behind it survive: E4 41
        // becomes U+FFFD and then A.
        i += ok ? n : 1;
    }
    return out;
}

// The reverse of decodeUtf8: U+20A9 falls in the three-byte range and becomes E2 82 A9.
void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

FontSet::FontSet(FontChoice primary) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::warn(std::string("the text library could not start: ") + TTF_GetError());
        return;
    }
    if (primary.path.empty()) return;
    // Registered by file and face index, so that a later search that finds this same font gets
    // face 0 and not a second copy. The key is made before `primary` is moved from.
    faceByFile_[primary.path + "#" + std::to_string(primary.faceIndex)] = 0;
    faces_.push_back(std::move(primary));
}

FontSet::~FontSet() {
    for (auto& entry : open_) {
        // Null marks a font that failed to open. The others must be closed before SDL_ttf is shut
        // down.
        if (entry.second) TTF_CloseFont(entry.second);
    }
}

// `face` must be an index into faces_, so the -1 of faceFor may not be passed. The set keeps
// ownership of the font.
_TTF_Font* FontSet::font(int face, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto key = std::make_pair(face, pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    const FontChoice& f = faces_[static_cast<std::size_t>(face)];
    TTF_Font* opened = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.faceIndex);
    if (!opened && !warnedOpen_) {
        warnedOpen_ = true;
        log::warn("cannot open the font " + f.path + ": " + TTF_GetError());
    }
    // A failure is stored as null too, so a bad file is tried once per size and not at every
    // caption.
    open_[key] = opened;
    return opened;
}

int FontSet::faceFor(char32_t cp) {
    if (!hasFont()) return -1;
    auto known = faceOf_.find(cp);
    if (known != faceOf_.end()) return known->second;
    int face = -1;
    TTF_Font* main = font(0, kProbeSize);
    if (main && TTF_GlyphIsProvided32(main, static_cast<Uint32>(cp))) face = 0;
    FontChoice other;
    if (face < 0 && findFontCovering(cp, other)) {
        std::string file = other.path + "#" + std::to_string(other.faceIndex);
        auto it = faceByFile_.find(file);
        if (it == faceByFile_.end()) {
            it = faceByFile_.emplace(file, static_cast<int>(faces_.size())).first;
            faces_.push_back(other);
        }
        // fontconfig's answer is checked against the glyphs SDL_ttf finds in the opened file.
        TTF_Font* f = font(it->second, kProbeSize);
        if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) face = it->second;
    }
    // -1 is stored as well, which spares a fontconfig search when the sign comes up again.
    faceOf_[cp] = face;
    return face;
}

std::vector<std::vector<FontSet::Run>> FontSet::splitRuns(const std::vector<char32_t>& text) {
    std::vector<std::vector<Run>> lines(1);
    for (char32_t cp : text) {
        if (cp == U'\n') {
            lines.emplace_back();
            continue;
        }
        std::vector<Run>& line = lines.back();
        // A sign that no font has goes to face 0, which draws its missing glyph. If the main font
        // lacks the won sign, an A, a won sign, a space and a 5 give three runs: A in face 0, the
        // won sign with the space in another face, and 5 in face 0.
        int face = neutral(cp) ? (line.empty() ? 0 : line.back().face) : std::max(0, faceFor(cp));
        if (line.empty() || line.back().face != face) line.push_back(Run{face, {}});
        appendUtf8(cp, line.back().utf8);
    }
    return lines;
}

// The caller frees the returned surface; null means there was nothing to draw or drawing failed.
SDL_Surface* FontSet::render(const std::string& text, int pixelSize, int wrapWidth, Align align,
                             Rgb colour) {
    if (text.empty() || !hasFont()) return nullptr;
    std::vector<char32_t> cps = decodeUtf8(text);
    bool single = std::all_of(cps.begin(), cps.end(),
                              [&](char32_t cp) { return neutral(cp) || faceFor(cp) <= 0; });
    // Mixed text is broken at its line feeds alone; `wrapWidth` serves only the SDL_ttf path
    // below.
    if (!single) return renderMixed(splitRuns(cps), pixelSize, align, colour);
    TTF_Font* f = font(0, pixelSize);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, wrappedAlign(align));
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(),
                                          SDL_Color{colour.r, colour.g, colour.b, 255},
                                          static_cast<Uint32>(std::max(0, wrapWidth)));
}

namespace {
// A text shrinks to no less than this share of the size asked for: 24 gives 14.4, rounded up to
// 15.
constexpr float kSmallestFit = 0.6f;

// The words of a text that must not be broken: runs between spaces and line feeds made only of
// signs that do not break anywhere.
std::vector<std::string> unbreakableWords(const std::vector<char32_t>& text) {
    std::vector<std::string> words(1);
    bool breakable = false;
    for (char32_t cp : text) {
        if (neutral(cp)) {
            // The last slot is the word being built; a breakable word is emptied and its slot used
            // again, so no blank entries pile up.
            if (breakable) words.back().clear();
            if (!words.back().empty()) words.emplace_back();
            breakable = false;
            continue;
        }
        if (breaksAnywhere(cp)) breakable = true;
        appendUtf8(cp, words.back());
    }
    if (breakable || words.back().empty()) words.pop_back();
    return words;
}
}  // namespace

int FontSet::widestWord(const std::vector<std::string>& words, int pixelSize) {
    TTF_Font* f = font(0, pixelSize);
    int widest = 0;
    for (const std::string& word : words) {
        int w = 0, h = 0;
        // Without a font the width stays 0, which sizeFittingWords takes as fitting.
        if (f && TTF_SizeUTF8(f, word.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return widest;
}

int FontSet::sizeFittingWords(const std::string& text, int pixelSize, int wrapWidth) {
    if (wrapWidth <= 0 || !hasFont()) return pixelSize;
    const std::vector<std::string> words = unbreakableWords(decodeUtf8(text));
    if (words.empty()) return pixelSize;
    const int smallest =
        std::max(4, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * kSmallestFit)));
    int size = pixelSize;
    int widest = widestWord(words, size);
    if (widest <= wrapWidth) return size;
    // Text width grows about in proportion to the size: start from that guess, then step down.
    const float guess =
        static_cast<float>(pixelSize) * static_cast<float>(wrapWidth) / static_cast<float>(widest);
    // Size 24, a width of 200 and a widest word of 250 guess 19.2, so 19 is tried first. The size
    // asked for is already known to be too wide, hence at most `size - 1`. `smallest` is returned
    // even if a word still sticks out.
    size = std::max(smallest, std::min(size - 1, static_cast<int>(guess)));
    while (size > smallest && widestWord(words, size) > wrapWidth) --size;
    return size;
}

int FontSet::textWidth(const std::string& line, int pixelSize) {
    if (!hasFont() || line.empty()) return 0;
    int width = 0;
    // The widths of several lines would add up, so `line` should hold no line feed.
    for (const std::vector<Run>& runs : splitRuns(decodeUtf8(line))) {
        for (const Run& run : runs) {
            TTF_Font* f = font(run.face, pixelSize);
            // The same fallback as in layOutRuns, so a run is measured in the face it is drawn in.
            if (!f) f = font(0, pixelSize);
            int w = 0, h = 0;
            if (f && TTF_SizeUTF8(f, run.utf8.c_str(), &w, &h) == 0) width += w;
        }
    }
    return width;
}

int FontSet::blockHeight(std::size_t lines, int pixelSize) {
    TTF_Font* f = hasFont() ? font(0, pixelSize) : nullptr;
    if (!f || lines == 0) return 0;
    const int rows = static_cast<int>(lines);
    return std::max(TTF_FontHeight(f), TTF_FontLineSkip(f)) * rows;
}

FontSet::Layout FontSet::layOut(const std::string& text, int pixelSize, int wrapWidth,
                                int maxHeight) {
    const std::string drawn = drawableCaption(text);
    const int smallest =
        std::max(4, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * kSmallestFit)));
    // The text is wrapped anew at each size, as smaller signs may need fewer lines. A width or
    // height of zero or less sets no limit. The search ends at `smallest` whether or not the text
    // fits, and at once when there is no font.
    for (int size = sizeFittingWords(drawn, pixelSize, wrapWidth);; --size) {
        MeasureText measure = [&](const std::string& s) { return textWidth(s, size); };
        std::vector<std::string> lines = greedyLines(drawn, wrapWidth, measure);
        const bool wide = wrapWidth > 0 && widestLine(lines, measure) > wrapWidth;
        const bool tall = maxHeight > 0 && blockHeight(lines.size(), size) > maxHeight;
        if ((!wide && !tall) || size <= smallest || !hasFont())
            return Layout{size, balancedLines(drawn, wrapWidth, measure)};
    }
}

namespace {
// The surface belongs to the piece until renderMixed frees it.
struct Piece {
    SDL_Surface* surface;
    int ascent;
};
struct LaidLine {
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0;
};

// Renders each run of a line with its own face; the line's ascent and descent cover them all.
LaidLine layOutRuns(const std::vector<FontSet::Run>& runs, TTF_Font* main,
                    const std::function<TTF_Font*(int)>& fontOf, SDL_Color colour) {
    LaidLine l;
    // Starting from the main face gives a line without runs its ordinary height.
    l.ascent = TTF_FontAscent(main);
    l.descent = -TTF_FontDescent(main);
    for (const FontSet::Run& run : runs) {
        TTF_Font* f = fontOf(run.face);
        if (!f) f = main;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), colour);
        if (!s) continue;
        l.pieces.push_back(Piece{s, TTF_FontAscent(f)});
        l.width += s->w;
        l.ascent = std::max(l.ascent, TTF_FontAscent(f));
        // Taken from the surface's real height, so that its lowest rows have room as well.
        l.descent = std::max(l.descent, s->h - TTF_FontAscent(f));
    }
    return l;
}
}  // namespace

// Puts the runs side by side on a shared baseline, the lines one under the other.
SDL_Surface* FontSet::renderMixed(const std::vector<std::vector<Run>>& lines, int pixelSize,
                                  Align align, Rgb colour) {
    TTF_Font* main = font(0, pixelSize);
    if (!main) return nullptr;
    auto fontOf = [&](int face) { return font(face, pixelSize); };
    std::vector<LaidLine> laid;
    int width = 1, height = 0;
    for (const std::vector<Run>& runs : lines) {
        laid.push_back(
            layOutRuns(runs, main, fontOf, SDL_Color{colour.r, colour.g, colour.b, 255}));
        width = std::max(width, laid.back().width);
        // The drawing loop below must move down by this same amount, or the lines would not fit
        // the surface.
        height += std::max(TTF_FontLineSkip(main), laid.back().ascent + laid.back().descent);
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, 0);
    int y = 0;
    for (LaidLine& l : laid) {
        int x = align == Align::Left    ? 0
                : align == Align::Right ? width - l.width
                                        : (width - l.width) / 2;
        for (Piece& p : l.pieces) {
            // Lowers the piece onto the shared baseline: with a line ascent of 20 and a piece
            // ascent of 16 it starts 4 pixels down.
            SDL_Rect at{x, y + l.ascent - p.ascent, p.surface->w, p.surface->h};
            // Copying keeps the colour and alpha of the pixels as rendered; blending onto the
            // clear surface would darken the soft edges of the signs.
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);  // runs never overlap
            if (out) SDL_BlitSurface(p.surface, nullptr, out, &at);
            x += p.surface->w;
            // Freed even when `out` could not be made, which is why the loop runs in that case
            // too.
            SDL_FreeSurface(p.surface);
        }
        y += std::max(TTF_FontLineSkip(main), l.ascent + l.descent);
    }
    return out;
}

}  // namespace hg
