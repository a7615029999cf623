/*
 * Writes tagged lines to stderr and keeps file-wide counts of warnings and errors, which add up
 * until resetCounts clears both.
 */
#include "platform/log.hpp"

#include <cstdio>

namespace hg::log {
namespace {
int errors = 0;
int warnings = 0;
bool quiet = false;
}  // namespace

void info(const std::string& text) {
    if (quiet) return;
    std::fprintf(stderr, "[info] %s\n", text.c_str());
}

void warn(const std::string& text) {
    ++warnings;
    std::fprintf(stderr, "[warn] %s\n", text.c_str());
}

void error(const std::string& text) {
    ++errors;
    std::fprintf(stderr, "[error] %s\n", text.c_str());
}

int errorCount() { return errors; }
int warningCount() { return warnings; }
void resetCounts() {
    errors = 0;
    warnings = 0;
}
void setQuiet(bool q) { quiet = q; }

std::string printable(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Reading bytes as unsigned keeps those from 0x80 up out of the control range, so UTF-8 text
    // passes unchanged, and keeps both kHex indexes within 0..15. A line feed, 0x0A, becomes \x0A.
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

}  // namespace hg::log
