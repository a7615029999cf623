/*
 * Checks that log::printable writes control bytes as a backslash, an x and two upper-case hex
 * digits, so a line feed becomes \x0A, and leaves other text alone.
 */
#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace hg {
namespace {

TEST(LogPrintable, ControlCharactersAreShownAsHexAndEverythingElseStays) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The text with a NUL is built with its length, 4, since a string made from the literal alone
    // would end after the first character.
    const Case cases[] = {
        {"1_2_3", "1_2_3"},
        {std::string("4\0_1", 4), "4\\x00_1"},
        {"a\nb\r\tc", "a\\x0Ab\\x0D\\x09c"},
        {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
        {"\xE5\x8D\x87 caf\xC3\xA9", "\xE5\x8D\x87 caf\xC3\xA9"},  // UTF-8 passes through
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(log::printable(c.in), c.out);
}

}  // namespace
}  // namespace hg
