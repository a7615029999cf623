/*
 * Runs one table of byte strings through isValidUtf8 and through nlohmann::json's dump() and holds
 * both to the same expected answer, so a disagreement fails at least one check.
 */
#include "platform/utf8.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace hg {
namespace {

struct Utf8Case {
    const char* what;
    // Holds its own length, so the NUL case can pass 3 and keep the "b" after the NUL.
    std::string bytes;
    bool valid;
};

// One case is split into three literals because a hex escape takes in every hex digit after it:
// "\xE4a" would read as the single value E4A.
const Utf8Case utf8Cases[] = {
    {"empty", "", true},
    {"ASCII with a NUL", std::string("a\0b", 3), true},
    {"two-byte", "\xC3\xA9", true},
    {"three-byte CJK", "\xE4\xB8\xAD\xE6\x96\x87", true},
    {"four-byte emoji", "\xF0\x9F\x98\x80", true},
    {"last code point U+10FFFF", "\xF4\x8F\xBF\xBF", true},
    {"U+FFFF", "\xEF\xBF\xBF", true},
    {"stray continuation", "\x80", false},
    {"overlong slash", "\xC0\xAF", false},
    {"overlong three-byte", "\xE0\x80\xAF", false},
    {"overlong four-byte", "\xF0\x80\x80\xAF", false},
    {"surrogate half", "\xED\xA0\x80", false},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    {"lead byte F5", "\xF5\x80\x80\x80", false},
    {"cut short at the end", "ab\xE4\xB8", false},
    {"continuation missing inside",
     "\xE4"
     "a"
     "\xAD",
     false},
    {"Latin-1 text", "caf\xE9", false},
    {"byte FF", "\xFF", false},
};

// The store refuses what the JSON writer cannot write, and nothing else: the two must agree.
TEST(Utf8, ValidExactlyWhenTheJsonWriterTakesTheText) {
    for (const Utf8Case& c : utf8Cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.what;
        bool written = true;
        // dump() is strict by default and throws on invalid UTF-8.
        try {
            (void)nlohmann::json(c.bytes).dump();
        } catch (const nlohmann::json::exception&) {
            written = false;
        }
        EXPECT_EQ(written, c.valid) << c.what;
    }
}

}  // namespace
}  // namespace hg
