#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/font_finder.hpp"

struct SDL_Surface;
struct _TTF_Font;  // SDL_ttf's font type

namespace hg {

// The caption font and the fallback fonts found for the few signs it lacks, each opened once
// per pixel size. Renders captions to surfaces for the text cache.
class FontSet {
public:
    enum class Align { Left, Centre, Right };
    struct Rgb {
        unsigned char r = 255, g = 255, b = 255;
        bool operator<(const Rgb& o) const {
            return (r << 16 | g << 8 | b) < (o.r << 16 | o.g << 8 | o.b);
        }
    };

    explicit FontSet(FontChoice primary);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool hasFont() const { return !faces_.empty(); }
    const FontChoice& primary() const { return faces_.front(); }

    // The face that draws a code point: 0 the caption font, above 0 a fallback, -1 none.
    int faceFor(char32_t codePoint);
    // A rendering of `text` in `colour`, nullptr when there is nothing to draw. A text the caption
    // font covers wraps at `wrapWidth` pixels (0: at line feeds only); a text that needs a
    // fallback font is laid out line by line and breaks at line feeds only.
    SDL_Surface* render(const std::string& text, int pixelSize, int wrapWidth, Align align,
                        Rgb colour);
    // The pixel size, at most `pixelSize`, at which every word of `text` fits `wrapWidth`, so that
    // wrapping breaks lines between words rather than inside one (a long word in a narrow label,
    // as some languages have). Words of signs that break anywhere (Chinese, Japanese, Korean)
    // are left to wrap; the size never drops below 60 % of the one asked for.
    int sizeFittingWords(const std::string& text, int pixelSize, int wrapWidth);

    // A caption set out for a label `wrapWidth` wide and at most `maxHeight` high (0: no limit):
    // the largest pixel size, at most `pixelSize` and not below 60 % of it, at which its
    // balanced lines fit, and those lines. At the smallest size it may still overflow.
    struct Layout {
        int pixelSize = 0;
        std::vector<std::string> lines;
    };
    Layout layOut(const std::string& text, int pixelSize, int wrapWidth, int maxHeight);
    // Width of one line of text at that size, each sign drawn by the face that has it.
    int textWidth(const std::string& line, int pixelSize);
    // Height of `lines` lines at that size, as render() draws them.
    int blockHeight(std::size_t lines, int pixelSize);

    // A stretch of one line drawn with one face.
    struct Run {
        int face = 0;
        std::string utf8;
    };

private:
    _TTF_Font* font(int face, int pixelSize);
    int widestWord(const std::vector<std::string>& words, int pixelSize);
    std::vector<std::vector<Run>> splitRuns(const std::vector<char32_t>& text);
    SDL_Surface* renderMixed(const std::vector<std::vector<Run>>& lines, int pixelSize, Align align,
                             Rgb colour);

    std::vector<FontChoice> faces_;
    std::map<std::pair<int, int>, _TTF_Font*> open_;  // (face, pixel size) → font; nullptr: failed
    std::map<char32_t, int> faceOf_;
    std::map<std::string, int> faceByFile_;
    bool warnedOpen_ = false;
};

// Splits UTF-8 into code points; malformed bytes read as U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text);
// Appends one code point as UTF-8.
void appendUtf8(char32_t codePoint, std::string& out);

}  // namespace hg
