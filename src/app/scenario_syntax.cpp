/*
 * Splits a script line into words in one left-to-right pass and reads words as numbers; the
 * range-checked readers rest on the plain ones, which accept a word only when the conversion
 * consumed all of it.
 */
#include "app/scenario_syntax.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace hg {

std::vector<ScriptToken> tokenizeLine(const std::string& line, std::string& error) {
    std::vector<ScriptToken> out;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "a quoted text is not closed";
                return {};
            }
            // The flag keeps "5" the text apart from 5 the number; "" still gives an empty token.
            out.push_back({line.substr(i + 1, close - i - 1), true});
            i = close + 1;
            continue;
        }
        // A quote or # inside a word stays part of it: a#b is one token.
        std::size_t end = line.find_first_of(" \t", i);
        if (end == std::string::npos) end = line.size();
        out.push_back({line.substr(i, end - i), false});
        i = end;
    }
    return out;
}

bool parseWhole(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a stale error would reject a good
    // number.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end == s.c_str() + s.size();
}

bool parseDecimal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool parseWholeIn(const std::string& s, long long lo, long long hi, long long& out) {
    return parseWhole(s, out) && out >= lo && out <= hi;
}

bool parseDecimalIn(const std::string& s, double lo, double hi, double& out) {
    return parseDecimal(s, out) && out >= lo && out <= hi;
}

}  // namespace hg
