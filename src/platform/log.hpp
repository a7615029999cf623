#pragma once
#include <string>

// Diagnostic log to stderr. Errors are counted so tests and the battle summary can report them.
namespace hg::log {

void info(const std::string& text);
void warn(const std::string& text);
void error(const std::string& text);

// The text with control characters (a NUL byte, a line feed, ...) shown as \xNN, for quoting
// stored or outside texts in a log line without breaking the line or the terminal.
std::string printable(const std::string& text);

int errorCount();
int warningCount();
void resetCounts();

// Silences info lines (warnings and errors still print); the headless summary keeps stdout clean.
void setQuiet(bool quiet);

}  // namespace hg::log
