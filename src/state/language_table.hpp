#pragma once
#include <map>
#include <string>

// Language files: one key=value text per language, parsed into a table of captions.
//
// Format, line by line (lines are cut at line feeds only):
//   - a line without "=" is ignored, so blank lines, headings and remarks need no marker;
//   - the key is what stands before the first "=", the value everything after it;
//   - both are trimmed of white space (ASCII and the Unicode white-space characters, in UTF-8);
//   - in the value, the two characters backslash and n become one line feed;
//   - an empty key (a line that begins with "=") is an ordinary key.
// A UTF-8 byte order mark at the start of the file is skipped. A key that occurs a second time
// is a data error: it is reported, the earlier value stays, and building that file stops there.
namespace hg {

// Key → text of one language. Keys compare byte for byte (ordinal, case-sensitive).
using LanguageTable = std::map<std::string, std::string>;

enum class LanguageFileStatus {
    Complete,      // every line was read
    DuplicateKey,  // building stopped at a repeated key; the table holds the lines before it
    Missing,       // the file could not be opened; the table is empty
};

struct LanguageFile {
    LanguageTable table;
    LanguageFileStatus status = LanguageFileStatus::Complete;
};

// Builds the table of one language file from its text (UTF-8 bytes). `fileName` only names the
// file in the duplicate-key report.
LanguageFile parseLanguageText(const std::string& text, const std::string& fileName);

// Reads and parses the language file at `path`. A missing or unreadable file logs a warning and
// gives an empty table with status Missing.
LanguageFile loadLanguageFile(const std::string& path);

// The text of `key`, or `key` itself when the table lacks it (a missing caption shows its key).
std::string textOrKey(const LanguageTable& table, const std::string& key);

// `text` without leading and trailing white space: ASCII space, tab, CR, LF, VT, FF, and
// U+0085, U+00A0, U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 in UTF-8.
std::string trimWhiteSpace(const std::string& text);

}  // namespace hg
