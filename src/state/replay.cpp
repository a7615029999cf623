/*
 * Turns a Replay into line-based text and reads such text back, refusing it at the first fault.
 * The format is a fixed sequence of "NAME VALUE" lines, then a counted list of inputs and a
 * closing "end", so replayText and the read functions must keep the same order. A single
 * ReplayReader passes through the read functions and carries the stream, the line number and the
 * error message. Each read function returns false on a fault, which stops the chain in parseReplay
 * and leaves that message standing.
 */
#include "state/replay.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/build_info.hpp"
#include "platform/files.hpp"
#include "state/levels.hpp"
#include "state/scene_names.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {

constexpr const char* kMagic = "houseguard-replay";
// readInput compares and cuts exactly four characters for this prefix, so a new length has to be
// changed there too.
constexpr const char* kKeyPrefix = "key:";
constexpr const char* kPausedMark = "paused";
constexpr std::size_t kReplayFileLimit = 64u * 1024 * 1024;  // hours of a busy battle
constexpr double kMaxLimit = 1.0e9;                          // the game's own battle limit

// The message in readEnd spells these names out again; both lists change together.
const char* const kOutcomes[] = {"win", "fail", "timeout", "left", "stuck"};
const char* const kKeys[] = {keyname::back, keyname::speed};

bool known(const char* const* names, std::size_t count, const std::string& name) {
    for (std::size_t i = 0; i < count; ++i) {
        if (name == names[i]) return true;
    }
    return false;
}

// Decimal whole numbers and plain decimals, the whole text and nothing else.
bool toInt64(const std::string& text, long long& out) {
    // The longest value that fits, -9223372036854775808, has 20 characters.
    if (text.empty() || text.size() > 20) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    // strtoll by itself would skip leading spaces and accept a plus sign, so the first character
    // is tested too: " 5" and "+5" are refused. The end check refuses "5x", and errno catches
    // values out of range.
    return errno == 0 && *end == '\0' &&
           (std::isdigit(static_cast<unsigned char>(text[0])) ||
            (text[0] == '-' && text.size() > 1));
}

bool toUint64(const std::string& text, std::uint64_t& out) {
    // The digit test matters for the sign: strtoull accepts "-1" and wraps it to
    // 18446744073709551615.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool toDouble(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", which isfinite refuses; "1e999" is refused through errno.
    // Exponent forms such as "1e3" are accepted.
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

// Reads the text line by line and says where a fault lies.
class ReplayReader {
public:
    ReplayReader(const std::string& text, const std::string& file) : in_(text), file_(file) {}

    // Returns false so that a caller can report and give up in one statement. The line named is
    // the last one read.
    bool fail(const std::string& what) {
        error_ = file_ + ":" + std::to_string(line_) + ": " + what;
        return false;
    }
    const std::string& error() const { return error_; }
    int line() const { return line_; }

    bool next(std::string& out) {
        if (!std::getline(in_, out)) {
            ++line_;
            return fail("the file ends here, before its last line \"end\": it is truncated");
        }
        ++line_;
        // Lets files with CR LF line ends read the same as those with LF alone.
        if (!out.empty() && out.back() == '\r') out.pop_back();
        return true;
    }

    // The next line, which must be "NAME VALUE"; the value in `value`.
    bool field(const char* name, std::string& value) {
        std::string text;
        if (!next(text)) return false;
        const std::string prefix = std::string(name) + " ";
        // The second test refuses a name with nothing after its space, so a value handed on is
        // never empty. Whatever follows that one space is kept, further spaces included.
        if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size())
            return fail("expected the field \"" + std::string(name) + " VALUE\", found \"" + text +
                        "\"");
        value = text.substr(prefix.size());
        return true;
    }

    bool intField(const char* name, long long lo, long long hi, long long& out) {
        std::string v;
        if (!field(name, v)) return false;
        if (!toInt64(v, out) || out < lo || out > hi)
            return fail("the field \"" + std::string(name) + "\" must be a whole number from " +
                        std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" + v + "\"");
        return true;
    }

    // Goes through the wide overload, so the range is checked before narrowing and the cast cannot
    // lose anything. On failure `out` keeps its old value.
    bool intField(const char* name, int lo, int hi, int& out) {
        long long n = 0;
        if (!intField(name, static_cast<long long>(lo), static_cast<long long>(hi), n))
            return false;
        out = static_cast<int>(n);
        return true;
    }

    bool uintField(const char* name, std::uint64_t& out) {
        std::string v;
        if (!field(name, v)) return false;
        if (!toUint64(v, out))
            return fail("the field \"" + std::string(name) +
                        "\" must be a whole number of 0 or more, not \"" + v + "\"");
        return true;
    }

    bool decimalField(const char* name, double lo, double hi, double& out) {
        std::string v;
        if (!field(name, v)) return false;
        if (!toDouble(v, out) || out < lo || out > hi)
            return fail("the field \"" + std::string(name) + "\" must be a number from " +
                        fixed(lo) + " to " + fixed(hi) + ", not \"" + v + "\"");
        return true;
    }

    // Uses the stream's default format, so the upper bound of "limit" appears in a message as
    // 1e+09.
    static std::string fixed(double x) {
        std::ostringstream s;
        s << x;
        return s.str();
    }

private:
    std::istringstream in_;
    std::string file_;
    std::string error_;
    int line_ = 0;
};

bool readVersions(ReplayReader& r, Replay& out) {
    std::string first;
    if (!r.next(first)) return false;
    const std::string magic = std::string(kMagic) + " ";
    if (first.compare(0, magic.size(), magic) != 0)
        return r.fail("not a replay file: it should begin with \"" + magic +
                      std::to_string(kReplayFormatVersion) + "\"");
    const std::string version = first.substr(magic.size());
    // Compared as text, so "01" is refused as well. This comes before any other field, so a file
    // in another format is reported as such and not as a faulty field.
    if (version != std::to_string(kReplayFormatVersion))
        return r.fail("replay format version " + version + ", but this game reads version " +
                      std::to_string(kReplayFormatVersion) + " only");
    if (!r.field("game", out.gameVersion)) return false;
    bool valid = true;
    const int order = compareVersions(out.gameVersion, build::kVersion, valid);
    if (!valid)
        return r.fail("the field \"game\" is no version number: \"" + out.gameVersion + "\"");
    // Only a newer recording is refused; equal and older game versions go on.
    if (order > 0)
        return r.fail("recorded by houseguard " + out.gameVersion + ", newer than this game (" +
                      build::kVersion + ")");
    return true;
}

bool readStart(ReplayReader& r, Replay& out) {
    if (!r.intField("level", kTestLevel, kLastLevel, out.level)) return false;
    if (!r.uintField("seed", out.seed) || !r.uintField("draws", out.draws)) return false;
    std::string start;
    if (!r.field("start", start)) return false;
    if (start != "level" && start != "menu")
        return r.fail("the field \"start\" must be \"level\" or \"menu\", not \"" + start + "\"");
    // "start" is one of two words by now, so anything but "menu" means "level".
    out.startMenu = start == "menu";
    double speed = 1;
    if (!r.decimalField("speed", 0, 100, speed)) return false;
    out.speed = static_cast<float>(speed);
    return true;
}

bool readProgress(ReplayReader& r, ReplayProgress& p) {
    for (int i = 0; i < 5; ++i) {
        const std::string name = "hero" + std::to_string(i);
        if (!r.field(name.c_str(), p.heroStates[i])) return false;
        // The reading serves only as a check; the progress keeps the text exactly as it stood in
        // the file.
        HeroStateReading reading = readHeroStateText(p.heroStates[i]);
        if (!reading.wellFormed)
            return r.fail("the field \"" + name + "\" is no hero state: " + reading.problem);
    }
    // The && chain reads the lines in file order and stops at the first fault, so no later message
    // replaces the first one.
    return r.intField("crystals", 0, prefkey::kMaxCount, p.crystals) &&
           r.intField("boxes", 0, prefkey::kMaxCount, p.superBoxes) &&
           r.intField("passed", 0, prefkey::kMaxLevelPassed, p.levelPassed) &&
           r.intField("sound", 0, 1, p.sound) && r.intField("sfx", 0, 1, p.sfx);
}

bool readEnd(ReplayReader& r, Replay& out) {
    if (!r.decimalField("limit", 0, kMaxLimit, out.limit)) return false;
    // decimalField includes its lower bound, so 0 passes it and has to be refused here.
    if (!(out.limit > 0)) return r.fail("the field \"limit\" must be above 0");
    long long steps = 0;
    // The upper bound is 50000000000, which does not fit in 32 bits, hence the long long overload.
    // The local variable is needed because std::int64_t may be a different type, to which that
    // reference parameter could not bind.
    if (!r.intField("steps", 0LL, static_cast<long long>(std::ceil(kMaxLimit * 50)), steps))
        return false;
    out.steps = steps;
    if (!r.field("outcome", out.outcome)) return false;
    if (!known(kOutcomes, std::size(kOutcomes), out.outcome))
        return r.fail("unknown outcome \"" + out.outcome +
                      "\" (one of win, fail, timeout, left, stuck)");
    return true;
}

// "STEP [paused] PATH" or "STEP [paused] key:NAME".
bool readInput(ReplayReader& r, const Replay& replay, std::int64_t after, ReplayInput& in) {
    std::string text;
    if (!r.next(text)) return false;
    in.line = r.line();
    const std::size_t space = text.find(' ');
    long long step = 0;
    if (space == std::string::npos || !toInt64(text.substr(0, space), step) || step < 0)
        return r.fail("expected an input \"STEP CONTROL\", found \"" + text + "\"");
    // An equal step is allowed, so several inputs can share one. With `after` 120 and a battle of
    // 500 steps, 120 and 500 pass while 119 and 501 are refused. The upper bound relies on readEnd
    // having filled `replay.steps`.
    if (step < after || step > replay.steps)
        return r.fail("step " + std::to_string(step) + " is out of order (from " +
                      std::to_string(after) + " to the battle's " + std::to_string(replay.steps) +
                      " steps)");
    in.step = step;
    std::string what = text.substr(space + 1);
    // The trailing space belongs to the mark, so a control called "pausedMenu" is not mistaken for
    // it.
    const std::string pausedMark = std::string(kPausedMark) + " ";
    if (what.compare(0, pausedMark.size(), pausedMark) == 0) {
        in.paused = true;
        what.erase(0, pausedMark.size());
    }
    if (what.empty()) return r.fail("the input names no control");
    if (what.compare(0, 4, kKeyPrefix) == 0) {
        in.key = what.substr(4);
        if (!known(kKeys, std::size(kKeys), in.key))
            return r.fail("unknown key \"" + in.key + "\" (the keys are back and speed)");
    } else {
        // Names of controls are plain text: a control character (a stray carriage return
        // among them) would not be written back as it was read.
        for (unsigned char c : what) {
            if (c < 0x20 || c == 0x7f)
                return r.fail("the control name \"" + what + "\" holds a control character");
        }
        in.control = what;
    }
    return true;
}

bool readInputs(ReplayReader& r, Replay& out) {
    long long count = 0;
    if (!r.intField("inputs", 0LL, 100000000LL, count)) return false;
    out.inputs.clear();
    std::int64_t after = 0;
    // The list grows with the lines actually read and is not sized from `count`, so a large count
    // in a short file ends in the truncation message, not in a huge allocation.
    for (long long i = 0; i < count; ++i) {
        ReplayInput in;
        if (!readInput(r, out, after, in)) return false;
        after = in.step;
        out.inputs.push_back(std::move(in));
    }
    std::string last;
    if (!r.next(last)) return false;
    // A count lower than the number of inputs shows up here, as the next input stands where "end"
    // is expected.
    if (last != "end") return r.fail("expected \"end\" after the inputs, found \"" + last + "\"");
    return true;
}

}  // namespace

// Compares part by part as numbers, so "1.2.10" is above "1.2.9". Callers must look at `valid`
// before the result, because 0 is returned both for equal versions and for a malformed part.
int compareVersions(const std::string& a, const std::string& b, bool& valid) {
    std::istringstream sa(a), sb(b);
    valid = true;
    for (;;) {
        std::string pa, pb;
        const bool moreA = static_cast<bool>(std::getline(sa, pa, '.'));
        const bool moreB = static_cast<bool>(std::getline(sb, pb, '.'));
        if (!moreA && !moreB) return 0;
        // A version that has run out of parts counts as 0 from there on, which makes "1.2" equal
        // to "1.2.0".
        std::uint64_t na = 0, nb = 0;
        if ((moreA && !toUint64(pa, na)) || (moreB && !toUint64(pb, nb))) {
            valid = false;
            return 0;
        }
        if (na != nb) return na < nb ? -1 : 1;
    }
}

// Checks nothing itself: the version, outcome and hero states must be filled in, because field()
// refuses an empty value when the text is read back.
std::string replayText(const Replay& r) {
    std::ostringstream s;
    s << kMagic << ' ' << kReplayFormatVersion << '\n'
      << "game " << r.gameVersion << '\n'
      << "level " << r.level << '\n'
      << "seed " << r.seed << '\n'
      << "draws " << r.draws << '\n'
      << "start " << (r.startMenu ? "menu" : "level") << '\n'
      << "speed " << r.speed << '\n';
    for (int i = 0; i < 5; ++i) s << "hero" << i << ' ' << r.progress.heroStates[i] << '\n';
    s << "crystals " << r.progress.crystals << '\n'
      << "boxes " << r.progress.superBoxes << '\n'
      << "passed " << r.progress.levelPassed << '\n'
      << "sound " << r.progress.sound << '\n'
      << "sfx " << r.progress.sfx << '\n';
    // Seventeen significant digits bring a double back exactly; a whole value such as 900 is still
    // written as "900".
    s.precision(17);
    s << "limit " << r.limit << '\n'
      << "steps " << r.steps << '\n'
      << "outcome " << r.outcome << '\n'
      << "inputs " << r.inputs.size() << '\n';
    for (const ReplayInput& in : r.inputs) {
        s << in.step << ' ';
        if (in.paused) s << kPausedMark << ' ';
        // An empty control marks a key input; if both are set, the control is written and the key
        // is lost.
        if (in.control.empty())
            s << kKeyPrefix << in.key << '\n';
        else
            s << in.control << '\n';
    }
    s << "end\n";
    return s.str();
}

bool parseReplay(const std::string& text, const std::string& file, Replay& out,
                 std::string& error) {
    ReplayReader r(text, file);
    // Filled apart from `out`, so a refused text leaves the caller's replay as it was.
    Replay replay;
    // The order is that of the lines in the file. readEnd also has to precede readInputs, which
    // checks each step against the battle's length.
    const bool ok = readVersions(r, replay) && readStart(r, replay) &&
                    readProgress(r, replay.progress) && readEnd(r, replay) && readInputs(r, replay);
    if (!ok) {
        error = r.error();
        return false;
    }
    out = std::move(replay);
    return true;
}

bool readReplayFile(const std::string& path, Replay& out, std::string& error) {
    StoredFileReading reading = readStoredFile(path, kReplayFileLimit);
    switch (reading.status) {
        case StoredFileReading::Status::Read:
            // The path doubles as the file name in messages, giving "PATH:LINE: what is wrong".
            return parseReplay(reading.text, path, out, error);
        case StoredFileReading::Status::Missing:
            error = path + ": no such file";
            return false;
        case StoredFileReading::Status::TooLarge:
            error = path + ": too large for a replay (over 64 MB)";
            return false;
        // Any other status counts as a read failure and passes on the reason given by
        // readStoredFile.
        default:
            error = path + ": cannot be read: " + reading.why;
            return false;
    }
}

}  // namespace hg
