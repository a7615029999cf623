// The command line, one argument per NUL-separated part of the input. Property: options that
// are accepted are in their ranges.
#include <vector>

#include "app/options.hpp"
#include "fuzz_support.hpp"

// Splits the input at NUL bytes into arguments after a fixed program name, hands them to
// parseOptions as a null-terminated argv, and checks the exit code if parsing stops or the option
// values if it goes on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hg;
    std::vector<std::string> args = {"houseguard"};
    std::string part;
    for (char c : fuzz::text(data, size)) {
        if (c != '\0') {
            part += c;
            continue;
        }
        // Two NULs in a row give an empty argument, but a final NUL adds none after it: a, NUL,
        // NUL, b, NUL gives "a", "" and "b".
        args.push_back(part);
        part.clear();
    }
    if (!part.empty()) args.push_back(part);
    if (args.size() > 16) return 0;
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not grow once they are taken.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Options options;
    const std::optional<int> code =
        parseOptions(static_cast<int>(args.size()), argv.data(), options);
    if (code) {
        fuzz::check(*code == 0 || *code == 2, "a stop is help, version or a bad option");
        return 0;
    }
    fuzz::check(!options.level || (*options.level >= -1 && *options.level <= 59), "level in range");
    fuzz::check(!options.lang || (*options.lang >= 0 && *options.lang <= 6), "language in range");
    fuzz::check(options.maxSeconds > 0 && options.maxSeconds <= 1e9, "time limit in range");
    fuzz::check(options.frames >= 1 && options.frames <= 100000, "frames in range");
    fuzz::check(options.script.empty() || !options.level, "a script chooses its level");
    return 0;
}
