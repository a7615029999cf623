#include "state/language_table.hpp"

#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/log.hpp"

namespace hg {
namespace {

// UTF-8 encodings of the white-space characters that captions are trimmed of.
const std::string_view whiteSpaceSequences[] = {
    " ",
    "\t",
    "\r",
    "\n",
    "\v",
    "\f",
    "\xC2\x85",      // U+0085 next line
    "\xC2\xA0",      // U+00A0 no-break space
    "\xE1\x9A\x80",  // U+1680 ogham space mark
    "\xE2\x80\x80",
    "\xE2\x80\x81",
    "\xE2\x80\x82",
    "\xE2\x80\x83",
    "\xE2\x80\x84",
    "\xE2\x80\x85",
    "\xE2\x80\x86",
    "\xE2\x80\x87",
    "\xE2\x80\x88",
    "\xE2\x80\x89",
    "\xE2\x80\x8A",  // U+2000..U+200A, the typographic spaces
    "\xE2\x80\xA8",  // U+2028 line separator
    "\xE2\x80\xA9",  // U+2029 paragraph separator
    "\xE2\x80\xAF",  // U+202F narrow no-break space
    "\xE2\x81\x9F",  // U+205F medium mathematical space
    "\xE3\x80\x80",  // U+3000 ideographic space
};

const std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Length of the white-space character that starts at `pos`, or 0.
std::size_t whiteSpaceAt(const std::string& text, std::size_t pos) {
    for (std::string_view s : whiteSpaceSequences) {
        if (text.compare(pos, s.size(), s) == 0) return s.size();
    }
    return 0;
}

// Length of the white-space character that ends just before `end`, or 0.
std::size_t whiteSpaceBefore(const std::string& text, std::size_t end) {
    for (std::string_view s : whiteSpaceSequences) {
        if (s.size() <= end && text.compare(end - s.size(), s.size(), s) == 0) return s.size();
    }
    return 0;
}

// Every backslash followed by n becomes one line feed, scanning left to right.
std::string unescapeLineBreaks(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

}  // namespace

std::string trimWhiteSpace(const std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t n = whiteSpaceAt(text, begin);
        if (n == 0) break;
        begin += n;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t n = whiteSpaceBefore(text, end);
        if (n == 0 || end - n < begin) break;
        end -= n;
    }
    return text.substr(begin, end - begin);
}

LanguageFile parseLanguageText(const std::string& text, const std::string& fileName) {
    LanguageFile file;
    std::size_t lineStart =
        text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    int lineNumber = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        ++lineNumber;
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimWhiteSpace(line.substr(0, equals));
        const std::string value = unescapeLineBreaks(trimWhiteSpace(line.substr(equals + 1)));
        if (file.table.count(key) != 0) {
            log::error("language file " + fileName + ", line " + std::to_string(lineNumber) +
                       ": key \"" + key +
                       "\" occurs a second time; the rest of the file is not read");
            file.status = LanguageFileStatus::DuplicateKey;
            return file;
        }
        file.table.emplace(key, value);
    }
    return file;
}

LanguageFile loadLanguageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::warn("language file " + path + " is missing or cannot be read; its table is empty");
        LanguageFile file;
        file.status = LanguageFileStatus::Missing;
        return file;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseLanguageText(text, path);
}

std::string textOrKey(const LanguageTable& table, const std::string& key) {
    const auto it = table.find(key);
    return it == table.end() ? key : it->second;
}

}  // namespace hg
