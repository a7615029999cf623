// A language file. Properties: keys and texts come out trimmed, keys hold no line feed or equals
// sign, and the table written back in the file's own form reads as the same table.
#include "fuzz_support.hpp"
#include "state/language_table.hpp"

namespace {

// A text in the file's form: a line feed as backslash and n.
std::string escaped(const std::string& value) {
    std::string out;
    for (char c : value) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hg;
    const LanguageFile file = parseLanguageText(fuzz::text(data, size), "fuzz");
    // A remark line first, so that no key stands where a byte order mark would be skipped.
    std::string written = "written back\n";
    for (const auto& [key, value] : file.table) {
        fuzz::check(trimWhiteSpace(key) == key, "keys are trimmed");
        fuzz::check(key.find('\n') == std::string::npos && key.find('=') == std::string::npos,
                    "keys hold no line feed and no equals sign");
        written += key + " = " + escaped(value) + "\n";
    }
    const LanguageFile again = parseLanguageText(written, "fuzz");
    fuzz::check(again.status == LanguageFileStatus::Complete, "the written table reads whole");
    fuzz::check(again.table == file.table, "the written table reads back the same");
    return 0;
}
