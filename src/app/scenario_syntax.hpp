#pragma once
#include <string>
#include <vector>

namespace hg {

// One word of a scenario line; a "quoted text" is one token, without its quotes.
struct ScriptToken {
    std::string text;
    bool quoted = false;
};

// Splits a line at blanks and tabs; `#` starts a comment. A quote that is not closed gives no
// tokens and sets `error`.
std::vector<ScriptToken> tokenizeLine(const std::string& line, std::string& error);

// The whole token as a decimal number: nothing after it (not even a NUL byte) and no overflow.
bool parseWhole(const std::string& s, long long& out);
// The whole token as a finite decimal.
bool parseDecimal(const std::string& s, double& out);
// As above, and within lo..hi (both included).
bool parseWholeIn(const std::string& s, long long lo, long long hi, long long& out);
bool parseDecimalIn(const std::string& s, double lo, double hi, double& out);

}  // namespace hg
