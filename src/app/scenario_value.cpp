/*
 * Reads script literals into typed values, compares two such values and formats them as text. The
 * type chosen when a literal is read decides how it compares later: two whole numbers exactly, a
 * mix with a decimal as doubles, and other kinds only with their own kind.
 */
#include "app/scenario_value.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hg {

std::string describe(const ScenarioValue& v) {
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        char buf[64];
        // Six significant digits: 0.1234567 gives 0.123457, so two unequal decimals can print
        // alike.
        std::snprintf(buf, sizeof buf, "%.6g", *d);
        return buf;
    }
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return "\"" + std::get<std::string>(v) + "\"";
}

namespace {
bool isNumber(const ScenarioValue& v) {
    return std::holds_alternative<long long>(v) || std::holds_alternative<double>(v);
}
double asDouble(const ScenarioValue& v) {
    if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    return std::get<double>(v);
}
template <class T>
bool ordered(const T& a, const std::string& op, const T& b) {
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    // Any other operator lands here as >=, so callers must pass one of the known six.
    return a >= b;
}
}  // namespace

bool compareValues(const ScenarioValue& actual, const std::string& op,
                   const ScenarioValue& expected, bool& ok) {
    ok = true;
    bool equality = op == "==" || op == "!=";
    // The equality branches compute "is equal" once and compare it with this, which flips the
    // answer for !=.
    bool want = op != "!=";
    if (isNumber(actual) && isNumber(expected)) {
        bool exact = std::holds_alternative<long long>(actual) &&
                     std::holds_alternative<long long>(expected);
        if (equality) {
            // Whole numbers skip the tolerance and the conversion to double, which would merge
            // neighbours above 2^53.
            bool eq = exact ? std::get<long long>(actual) == std::get<long long>(expected)
                            : std::fabs(asDouble(actual) - asDouble(expected)) <= 1e-4;
            return eq == want;
        }
        // Ordering has no tolerance: 1.00005 == 1 holds, yet 1.00005 <= 1 does not.
        return exact ? ordered(std::get<long long>(actual), op, std::get<long long>(expected))
                     : ordered(asDouble(actual), op, asDouble(expected));
    }
    // Mixed number kinds were handled above, so differing alternatives here have no common ground.
    if (actual.index() != expected.index()) {
        ok = false;
        return false;
    }
    if (auto* b = std::get_if<bool>(&actual)) {
        // True and false have no order, so < and its like report not comparable.
        if (!equality) {
            ok = false;
            return false;
        }
        return (*b == std::get<bool>(expected)) == want;
    }
    const auto& a = std::get<std::string>(actual);
    const auto& e = std::get<std::string>(expected);
    return equality ? (a == e) == want : ordered(a, op, e);
}

bool parseLiteral(const std::string& token, bool quoted, ScenarioValue& out) {
    if (quoted) {
        // Quoting wins over content: "true" and "5" stay texts.
        out = token;
        return true;
    }
    if (token == "true" || token == "false") {
        out = token == "true";
        return true;
    }
    if (token.empty()) return false;
    // The whole token must be the number (a NUL byte inside ends nothing); a whole number beyond
    // 64 bits is read as a decimal rather than clipped to the largest one.
    const char* tokenEnd = token.c_str() + token.size();
    char* end = nullptr;
    errno = 0;
    long long i = std::strtoll(token.c_str(), &end, 10);
    // For 1.5 strtoll stops at the point, short of tokenEnd, and the decimal reading below takes
    // over.
    if (end == tokenEnd && errno == 0) {
        out = i;
        return true;
    }
    double d = std::strtod(token.c_str(), &end);
    if (end == tokenEnd && std::isfinite(d)) {
        out = d;
        return true;
    }
    return false;
}

}  // namespace hg
