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
void resetCounts() { errors = 0; warnings = 0; }
void setQuiet(bool q) { quiet = q; }

}  // namespace hg::log
