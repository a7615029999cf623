#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hg {

// Pixel width of a piece of one line, as the font draws it.
using MeasureText = std::function<int(const std::string& utf8)>;

// Whether a line may break between any two of these signs (Chinese, Japanese kana and the like).
// Hangul is written in words separated by spaces, so it breaks at spaces like Latin text.
bool breaksAnywhere(char32_t codePoint);

// Drawn in place of what the caption font would draw badly: the ellipsis "…", which fonts made
// for Chinese draw at mid-height, becomes three full stops on the baseline in every language.
std::string drawableCaption(const std::string& utf8);

// The caption broken into lines no wider than `width` (line feeds always break): at spaces, and
// between signs that break anywhere, but never before closing punctuation or after opening
// punctuation. Lines fill greedily. A piece wider than `width` gets a line of its own.
std::vector<std::string> greedyLines(const std::string& utf8, int width,
                                     const MeasureText& measure);

// The same number of lines as greedyLines gives, made as even as they can be: the narrowest
// width that needs no more lines. No line is left holding a single word where a break earlier
// on could have given it company. Chinese and Japanese break after a pause of the sentence
// (、。！ and the like) rather than inside a phrase wherever that needs no extra line.
std::vector<std::string> balancedLines(const std::string& utf8, int width,
                                       const MeasureText& measure);

// The widest of the lines.
int widestLine(const std::vector<std::string>& lines, const MeasureText& measure);

}  // namespace hg
