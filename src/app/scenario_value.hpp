#pragma once
#include <string>
#include <variant>

namespace hg {

// A value a scenario reads from a probe or writes with `set`: a whole number, a decimal,
// true/false or a text.
using ScenarioValue = std::variant<long long, double, bool, std::string>;

std::string describe(const ScenarioValue& v);
// Compares with OP (== != < <= > >=); decimals compare equal within 1e-4. `ok` is false when
// the two kinds cannot be compared (a text against a number, say).
bool compareValues(const ScenarioValue& actual, const std::string& op,
                   const ScenarioValue& expected, bool& ok);
// Reads a literal: an integer, a decimal, true/false or a "quoted text". False when it is none.
bool parseLiteral(const std::string& token, bool quoted, ScenarioValue& out);

}  // namespace hg
