#include "platform/sdl/line_breaks.hpp"

#include <algorithm>

#include "platform/sdl/font_set.hpp"

namespace hg {
namespace {

// Signs a line may not start with: closing brackets and punctuation, small kana, the long
// vowel mark. A space before one of them does not break either ("Prêt ?").
const char32_t kNoLineStart[] = {
    U'!',  U'?',  U',',  U'.',  U':',  U';',  U')',  U']',  U'}',  U'%',  U'»',  U'…',
    U'、', U'。', U'，', U'．', U'！', U'？', U'）', U'」', U'』', U'】', U'〉', U'》',
    U'〕', U'］', U'｝', U'”',  U'’',  U'：', U'；', U'ー', U'ゝ', U'ゞ', U'々', U'〜',
    U'・', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ァ',
    U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ',
};
// Signs after which a line of Chinese or Japanese breaks best: the pauses of the sentence.
const char32_t kPauses[] = {U'、', U'。', U'，', U'！', U'？', U'；', U'：',
                            U'）', U'」', U'』', U'】', U'》', U'…'};
// Signs a line may not end with: opening brackets and quotes.
const char32_t kNoLineEnd[] = {U'(',  U'[',  U'{',  U'«',  U'（', U'「', U'『', U'【',
                               U'〈', U'《', U'〔', U'［', U'｛', U'“',  U'‘'};

template <std::size_t N>
bool oneOf(char32_t cp, const char32_t (&set)[N]) {
    return std::find(std::begin(set), std::end(set), cp) != std::end(set);
}

bool isSpace(char32_t cp) { return cp == U' ' || cp == 0x3000; }

// With `atPauses`, signs that break anywhere break only after a pause of the sentence.
bool mayBreakBetween(char32_t before, char32_t after, bool atPauses) {
    if (oneOf(after, kNoLineStart) || oneOf(before, kNoLineEnd)) return false;
    if (isSpace(after)) return false;  // spaces stay at the end of the line they follow
    if (isSpace(before)) return true;
    if (atPauses) return oneOf(before, kPauses);
    return breaksAnywhere(before) || breaksAnywhere(after);
}

// One paragraph cut where a line may break; each piece keeps its trailing spaces.
std::vector<std::string> pieces(const std::vector<char32_t>& text, bool atPauses) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        appendUtf8(text[i], out.back());
        if (i + 1 < text.size() && mayBreakBetween(text[i], text[i + 1], atPauses))
            out.emplace_back();
    }
    return out;
}

std::string trimmedEnd(const std::string& line) {
    std::string s = line;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    const std::string ideographicSpace = "\xE3\x80\x80";
    while (s.size() >= 3 && s.compare(s.size() - 3, 3, ideographicSpace) == 0)
        s.resize(s.size() - 3);
    return s;
}

std::vector<std::string> paragraphs(const std::string& utf8) {
    std::vector<std::string> out(1);
    for (char c : utf8) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::vector<std::string> fillGreedily(const std::vector<std::string>& cut, int width,
                                      const MeasureText& measure) {
    std::vector<std::string> lines;
    std::string current;
    for (const std::string& piece : cut) {
        if (current.empty() || measure(trimmedEnd(current + piece)) <= width) {
            current += piece;
            continue;
        }
        lines.push_back(trimmedEnd(current));
        current = piece;
    }
    lines.push_back(trimmedEnd(current));
    return lines;
}

// The narrowest width in 1..width that keeps the paragraph to as many lines as at `width`.
std::vector<std::string> balanceParagraph(const std::vector<std::string>& cut, int width,
                                          const MeasureText& measure) {
    std::vector<std::string> best = fillGreedily(cut, width, measure);
    if (best.size() < 2 || widestLine(best, measure) > width) return best;
    const std::size_t count = best.size();
    int lo = 1, hi = width;  // hi always fits in `count` lines
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        std::vector<std::string> trial = fillGreedily(cut, mid, measure);
        if (trial.size() <= count && widestLine(trial, measure) <= mid) {
            hi = mid;
            best = std::move(trial);
        } else {
            lo = mid + 1;
        }
    }
    return best;
}

template <class Fill>
std::vector<std::string> layOutParagraphs(const std::string& utf8, int width, Fill fill) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs(utf8)) {
        if (width <= 0 || paragraph.empty()) {
            lines.push_back(paragraph);
            continue;
        }
        for (std::string& line : fill(decodeUtf8(paragraph), width))
            lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

bool breaksAnywhere(char32_t cp) {
    const bool hangul = (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
                        (cp >= 0xAC00 && cp <= 0xD7AF);
    return cp >= 0x2E80 && !hangul && cp != 0x3000;
}

std::string drawableCaption(const std::string& utf8) {
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (utf8.compare(i, ellipsis.size(), ellipsis) == 0) {
            out += "...";
            i += ellipsis.size();
        } else {
            out += utf8[i++];
        }
    }
    return out;
}

std::vector<std::string> greedyLines(const std::string& utf8, int width,
                                     const MeasureText& measure) {
    return layOutParagraphs(utf8, width, [&](const std::vector<char32_t>& text, int w) {
        return fillGreedily(pieces(text, false), w, measure);
    });
}

// Chinese and Japanese lines break after the sentence's pauses when that takes no more lines
// than breaking anywhere, and stay inside the width.
std::vector<std::string> balancedLines(const std::string& utf8, int width,
                                       const MeasureText& measure) {
    return layOutParagraphs(utf8, width, [&](const std::vector<char32_t>& text, int w) {
        const std::vector<std::string> anywhere = pieces(text, false);
        const std::vector<std::string> atPauses = pieces(text, true);
        if (atPauses.size() < anywhere.size()) {
            const std::vector<std::string> fine = fillGreedily(anywhere, w, measure);
            const std::vector<std::string> coarse = fillGreedily(atPauses, w, measure);
            if (coarse.size() <= fine.size() && widestLine(coarse, measure) <= w)
                return balanceParagraph(atPauses, w, measure);
        }
        return balanceParagraph(anywhere, w, measure);
    });
}

int widestLine(const std::vector<std::string>& lines, const MeasureText& measure) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, measure(line));
    return widest;
}

}  // namespace hg
