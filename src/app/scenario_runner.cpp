/*
 * Runs a scenario script line by line against a live runtime. Each line is cut into tokens, its
 * first token selects a command from a table, and the command checks its arguments before it
 * touches the game through the runtime or the bindings. Every command answers with a failure whose
 * code is 0 on success, 1 when an expectation does not hold or the store cannot be saved, and 2
 * when the line cannot be carried out. The first failure ends the script and its code becomes the
 * run's result. Game time passes only in commands that run frames.
 */
#include "app/scenario_runner.hpp"

#include <cmath>
#include <limits>
#include <sstream>

#include "app/scenario_paths.hpp"
#include "app/scenario_probes.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "state/levels.hpp"

namespace hg {
namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Held as long long so that a parsed number is compared with the int limits before it is narrowed;
// the casts further down rely on that check.
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();
constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr double kMaxTimeScale = 100;  // faster runs would take millions of physics steps a frame
constexpr double kMaxLastTimeMinutes =
    1.0e9;  // about 1900 years either way, within the time-stamp range

// The count of `frames` and `steps`: one whole number that fits an int. Empty when it holds,
// else what is wrong.
std::string readCount(const std::vector<ScriptToken>& t, long long& n) {
    const std::string& cmd = t[0].text;
    if (t.size() != 2) return cmd + " takes one number";
    if (!parseWholeIn(t[1].text, 0, kIntMax, n))
        return cmd + " takes a whole number from 0 to 2147483647";
    return {};
}

// The active button or toggle at or below `o` whose label shows `label`, depth first.
GameObject* activeButtonShowing(GameObject& o, const std::string& label) {
    // A control whose own first label differs is not the end of the search: its children are still
    // tried, so a button nested in another one can be found by its text.
    if (o.getComponent<Button>() || o.getComponent<Toggle>()) {
        Text* text = firstBelow<Text>(o);
        if (text && text->text == label && o.activeInHierarchy()) return &o;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (GameObject* g = activeButtonShowing(*o.childAt(i), label)) return g;
    }
    return nullptr;
}

// The time-stamp text of that many minutes ago (negative: in the future).
std::string lastTimeStamp(double minutes) {
    // Subtracting makes positive minutes lie in the past: 5 takes 300 seconds' worth of ticks off
    // the current time, and -5 adds as many.
    auto ticks =
        Clock::nowUtcTicks() - static_cast<std::int64_t>(minutes * 60.0 * Clock::kTicksPerSecond);
    return std::to_string(Clock::toBinary(ticks));
}
}  // namespace

const std::vector<ScenarioRunner::Command>& ScenarioRunner::commands() {
    // Built on the first call and shared by all runners. Names are compared whole and in table
    // order, so a new command needs only its row and its method.
    static const std::vector<Command> table = {
        {"seed", &ScenarioRunner::commandSeed},              // seed S
        {"load", &ScenarioRunner::commandLoad},              // load SCENE
        {"level", &ScenarioRunner::commandLevel},            // level N
        {"frames", &ScenarioRunner::commandFrames},          // frames N
        {"steps", &ScenarioRunner::commandSteps},            // steps N
        {"wait", &ScenarioRunner::commandWait},              // wait SECONDS
        {"click", &ScenarioRunner::commandClick},            // click PATH ["TEXT"]
        {"key", &ScenarioRunner::commandKey},                // key escape | key f | key 1..6
        {"screenshot", &ScenarioRunner::commandScreenshot},  // screenshot FILE.png
        {"send", &ScenarioRunner::commandSend},              // send PATH MESSAGE [ARG]
        {"pref", &ScenarioRunner::commandPref},              // pref KEY KIND VALUE
        {"set", &ScenarioRunner::commandSet},                // set FIELD VALUE
        {"timescale", &ScenarioRunner::commandTimescale},    // timescale X
        {"spawn", &ScenarioRunner::commandSpawn},            // spawn hero TYPE | zombie TYPE [X]
        {"autoplay", &ScenarioRunner::commandAutoplay},      // autoplay on|off
        {"expect", &ScenarioRunner::commandExpect},          // expect PROBE OP VALUE
        {"print", &ScenarioRunner::commandPrint},            // print PROBE...
    };
    return table;
}

// The streams are not copied, so the caller must keep them alive as long as the runner.
ScenarioRunner::ScenarioRunner(Runtime& runtime, ScenarioBindings bindings, std::ostream& out,
                               std::ostream& err)
    : rt_(runtime), bindings_(std::move(bindings)), out_(out), err_(err) {}

int ScenarioRunner::runFile(const std::string& path) {
    std::string text;
    if (!readTextFile(path, text)) {
        err_ << path << ": cannot read the script\n";
        return 2;
    }
    return runText(text, path);
}

// Lines count from 1 and blank ones are counted too, so the number in a message is the one an
// editor shows. A quit request ends the script as a success, with the remaining lines unread.
int ScenarioRunner::runText(const std::string& text, const std::string& fileName) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the carriage return of a Windows line ending in place, where it would
        // become part of the last token.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Failure f = runLine(line);
        if (f.code != 0) {
            err_ << fileName << ":" << number << ": " << f.message << "\n";
            return f.code;
        }
        if (rt_.quitRequested()) break;
    }
    return 0;
}

ScenarioRunner::Failure ScenarioRunner::runLine(const std::string& line) {
    std::string error;
    Tokens tokens = tokenizeLine(line, error);
    // The error is looked at before the empty check, so a malformed line that yields no tokens is
    // still reported. A line without tokens or error does nothing, which also guarantees execute a
    // first token.
    if (!error.empty()) return {2, error};
    if (tokens.empty()) return {};
    return execute(tokens);
}

ScenarioRunner::Failure ScenarioRunner::execute(const Tokens& t) {
    for (const Command& c : commands()) {
        if (t[0].text == c.name) return (this->*c.run)(t);
    }
    return {2, "unknown command \"" + t[0].text + "\""};
}

// Quit is tested before each frame, so after a request neither the hook nor another frame runs,
// even when the count is not used up.
void ScenarioRunner::runFrames(int count) {
    for (int i = 0; i < count && !rt_.quitRequested(); ++i) {
        if (bindings_.beforeFrame) bindings_.beforeFrame();
        rt_.frame(kFrame);
    }
}

std::vector<GameObject*> ScenarioRunner::match(const std::string& path) const {
    return matchPath(rt_, path);
}

bool ScenarioRunner::probe(const std::string& name, ScenarioValue& out, std::string& error) const {
    return readProbe(rt_, bindings_, name, out, error);
}

GameObject* ScenarioRunner::pick(const std::string& path) const { return pickPath(rt_, path); }

// --- Commands ------------------------------------------------------------------------------

ScenarioRunner::Failure ScenarioRunner::commandSeed(const Tokens& t) {
    long long s = 0;
    // A negative seed is accepted and wraps in the unsigned cast, -1 becoming the largest 64-bit
    // value; the same text still gives the same seed.
    if (t.size() != 2 || !parseWhole(t[1].text, s)) return {2, "seed takes one whole number"};
    Random::seed(static_cast<std::uint64_t>(s));
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandLoad(const Tokens& t) {
    if (t.size() != 2) return {2, "load takes a scene name"};
    if (!rt_.hasScene(t[1].text)) return {2, "no scene named \"" + t[1].text + "\""};
    rt_.loadSceneNow(t[1].text);
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandLevel(const Tokens& t) {
    long long n = 0;
    if (t.size() != 2 || !parseWhole(t[1].text, n) || n < kTestLevel || n > kLastLevel)
        return {2, "level takes a level from " + std::to_string(kTestLevel) + " to " +
                       std::to_string(kLastLevel)};
    // An unset binding has to be caught here, because calling an empty std::function throws.
    if (!bindings_.enterLevel) return {2, "this build cannot enter a battle"};
    bindings_.enterLevel(static_cast<int>(n));
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandFrames(const Tokens& t) {
    long long n = 0;
    if (std::string e = readCount(t, n); !e.empty()) return {2, e};
    runFrames(static_cast<int>(n));
    return {};
}

// Frames of exactly one physics step of game time each.
ScenarioRunner::Failure ScenarioRunner::commandSteps(const Tokens& t) {
    long long n = 0;
    if (std::string e = readCount(t, n); !e.empty()) return {2, e};
    if (rt_.timeScale() <= 0) return {2, "steps cannot run while the time scale is 0"};
    // Counted from the steps already run, so the command advances by n whatever came before it.
    std::int64_t target = rt_.fixedStepCount() + n;
    // The runtime scales the frame's length, so it is divided by the scale first: for a step of
    // 0.02 s at scale 2, a frame of 0.01 s carries one step of game time.
    float frameTime = Time::fixedDeltaTime / rt_.timeScale();
    int guard = 0;
    while (rt_.fixedStepCount() < target && !rt_.quitRequested()) {
        // The game may pause itself in the middle of the run, and at scale 0 the target would
        // never be reached. The test comes before the frame, so a pause made by the very last step
        // does not fail the command.
        if (rt_.timeScale() <= 0) return {2, "the time scale became 0 during steps"};
        if (bindings_.beforeFrame) bindings_.beforeFrame();
        rt_.frame(frameTime);
        // Allows four frames per step and ten more, since rounding can leave a frame without a
        // step. With n = 5 the limit is 30, and the 31st frame gives up instead of looping
        // forever.
        if (++guard > n * 4 + 10) return {2, "steps did not advance the physics"};
    }
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandWait(const Tokens& t) {
    if (t.size() != 2) return {2, "wait takes one number"};
    double seconds = 0;
    // The upper bound keeps seconds times 60 within an int, which the cast below needs.
    if (!parseDecimalIn(t[1].text, 0, kIntMax / 60.0, seconds))
        return {2, "wait takes seconds from 0 to 35791394"};
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s (0.6) is one, and 0.005 s (0.3) is
    // none.
    runFrames(static_cast<int>(std::lround(seconds * 60.0)));
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandClick(const Tokens& t) {
    if (t.size() < 2 || t.size() > 3) return {2, "click takes a path and an optional \"label\""};
    const std::string& path = t[1].text;
    std::vector<GameObject*> found = match(path);
    if (found.empty()) return {2, "nothing matches \"" + path + "\""};
    GameObject* target = nullptr;
    if (t.size() == 3) {
        // With a label, every match is searched in scene order and the first one holding such a
        // button wins, so the path may name a whole panel.
        for (std::size_t i = 0; !target && i < found.size(); ++i)
            target = activeButtonShowing(*found[i], t[2].text);
        if (!target)
            return {2, "no active button under \"" + path + "\" shows \"" + t[2].text + "\""};
    } else {
        // Cannot be null, as something matched above, but it may be inactive when no match is
        // active; the check below turns that into a message.
        target = pick(path);
    }
    if (!target->activeInHierarchy()) return {2, "\"" + path + "\" is not active"};
    if (!UiEvents::click(*target))
        return {2, "\"" + path + "\" is not an interactable button or toggle"};
    return {};
}

// escape: the back key; f: the speed key; 1 to 6: the number keys.
ScenarioRunner::Failure ScenarioRunner::commandKey(const Tokens& t) {
    Key key = Key::Count;
    if (t.size() == 2 && t[1].text == "escape") key = Key::Escape;
    if (t.size() == 2 && t[1].text == "f") key = Key::F;
    // Any single character gets here, so "x" is passed on as 72; refusing it rests on digitKey
    // giving back Key::Count.
    if (key == Key::Count && t.size() == 2 && t[1].text.size() == 1)
        key = digitKey(t[1].text[0] - '0');
    if (key == Key::Count) return {2, "key knows only: escape, f, 1 to 6"};
    // The press comes first and one frame follows, so the game has run with the key down before
    // the next line of the script is read.
    Input::pressKey(key);
    runFrames(1);
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandScreenshot(const Tokens& t) {
    if (t.size() != 2) return {2, "screenshot takes a PNG file name"};
    if (!bindings_.screenshot) return {2, "this build cannot draw screenshots"};
    std::string error;
    if (!bindings_.screenshot(t[1].text, error)) return {2, "screenshot: " + error};
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandSend(const Tokens& t) {
    if (t.size() < 3 || t.size() > 4)
        return {2, "send takes a path, a message and an optional argument"};
    MessageArg arg;
    if (t.size() == 4) {
        long long n = 0;
        // Quotes choose the type: 5 is sent as an int and "5" as text. Without a fourth token the
        // argument keeps its default.
        if (t[3].quoted)
            arg = t[3].text;
        else if (parseWholeIn(t[3].text, kIntMin, kIntMax, n))
            arg = static_cast<int>(n);
        else
            return {2, "a message argument is a whole number or a \"quoted text\""};
    }
    // Handles: a handler may destroy another target before its turn.
    std::vector<ObjectHandle> targets;
    // The targets are fixed before the first message goes out, so objects that a handler creates
    // are not sent to.
    for (GameObject* o : match(t[1].text)) {
        if (o->activeInHierarchy()) targets.emplace_back(o);
    }
    if (targets.empty()) return {2, "no active object matches \"" + t[1].text + "\""};
    for (ObjectHandle& h : targets) {
        // The handle is tested again right before use and is false once its object is gone.
        // Whether the object is still active is not asked a second time.
        if (h) h->sendMessage(t[2].text, arg, Receiver::Required);
    }
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandPref(const Tokens& t) {
    if (t.size() != 4)
        return {2, "pref takes a key, a kind (int, float, string, lasttime) and a value"};
    Prefs& p = rt_.prefs();
    const std::string& key = t[1].text;
    const std::string& kind = t[2].text;
    const std::string& value = t[3].text;
    long long n = 0;
    double d = 0;
    bool written = true;
    // Kind and value are tested together, so a value that does not parse falls through the later
    // branches to the last one and gets the same message as an unknown kind.
    if (kind == "int" && parseWholeIn(value, kIntMin, kIntMax, n))
        written = p.setInt(key, static_cast<int>(n));
    else if (kind == "float" && parseDecimalIn(value, -kFloatMax, kFloatMax, d))
        written = p.setFloat(key, static_cast<float>(d));
    else if (kind == "string")
        written = p.setString(key, value);
    else if (kind == "lasttime" &&
             parseDecimalIn(value, -kMaxLastTimeMinutes, kMaxLastTimeMinutes, d))
        written = p.setString(key, lastTimeStamp(d));
    else
        return {2, "pref: \"" + value + "\" is not a valid " + kind +
                       " (kinds: int, float, string, lasttime)"};
    if (!written) return {2, "pref: the store refuses \"" + key + "\" (it is not UTF-8 text)"};
    // Written out at once, not at the end of the script. This failure has code 1 because the line
    // itself was valid.
    if (!p.save()) return {1, "pref " + key + ": the store could not be saved"};
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandSet(const Tokens& t) {
    if (t.size() != 3) return {2, "set takes a field and a value"};
    auto it = bindings_.fields.find(t[1].text);
    if (it == bindings_.fields.end()) return {2, "unknown field \"" + t[1].text + "\""};
    ScenarioValue v;
    // The setter both judges and stores the value, so it runs only after the literal has parsed;
    // its false means that the type or the range does not fit the field.
    if (!parseLiteral(t[2].text, t[2].quoted, v) || !it->second(v))
        return {2, "\"" + t[2].text + "\" does not suit the field " + t[1].text};
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandTimescale(const Tokens& t) {
    double x = 0;
    if (t.size() != 2 || !parseDecimalIn(t[1].text, 0, kMaxTimeScale, x))
        return {2, "timescale takes a number from 0 to 100"};
    rt_.setTimeScale(static_cast<float>(x));
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandSpawn(const Tokens& t) {
    Failure usage = {2, "spawn takes hero TYPE or zombie TYPE [X]"};
    long long type = 0;
    // The type is read before the word in front of it is looked at, as both forms have it in the
    // same place.
    if (t.size() < 3 || !parseWholeIn(t[2].text, kIntMin, kIntMax, type)) return usage;
    if (t[1].text == "hero" && t.size() == 3) {
        if (!bindings_.spawnHero) return {2, "no battle to spawn heroes in"};
        bindings_.spawnHero(static_cast<int>(type));
        return {};
    }
    // A hero line with one token too many also ends here: "spawn hero 2 5" has four tokens, misses
    // the branch above and is not a zombie line.
    if (t[1].text != "zombie" || t.size() > 4) return usage;
    if (!bindings_.spawnZombie) return {2, "no battle to spawn zombies in"};
    // Left empty when X is not given, which tells the binding to keep the place the zombie was
    // created at.
    std::optional<float> x;
    if (t.size() == 4) {
        double d = 0;
        if (!parseDecimalIn(t[3].text, -kFloatMax, kFloatMax, d))
            return {2, "spawn zombie: X must be a number"};
        x = static_cast<float>(d);
    }
    bindings_.spawnZombie(static_cast<int>(type), x);
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandAutoplay(const Tokens& t) {
    if (t.size() != 2 || (t[1].text != "on" && t[1].text != "off"))
        return {2, "autoplay takes on or off"};
    if (!bindings_.setAutoplay) return {2, "this build has no built-in player"};
    bindings_.setAutoplay(t[1].text == "on");
    return {};
}

// The operator and the literal are checked before the probe is read, so a mistyped line is
// reported as such whatever state the game is in.
ScenarioRunner::Failure ScenarioRunner::commandExpect(const Tokens& t) {
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
    if (t.size() != 4) return {2, "expect takes PROBE OP VALUE"};
    const std::string& op = t[2].text;
    bool knownOp = false;
    for (const char* o : ops) knownOp = knownOp || op == o;
    if (!knownOp) return {2, "unknown comparison \"" + op + "\""};
    ScenarioValue expected;
    if (!parseLiteral(t[3].text, t[3].quoted, expected))
        return {2, "\"" + t[3].text + "\" is not a value"};
    ScenarioValue actual;
    std::string error;
    if (!readProbe(rt_, bindings_, t[1].text, actual, error)) return {2, error};
    bool comparable = true;
    bool held = compareValues(actual, op, expected, comparable);
    // Values that cannot be compared are a mistake in the script (code 2), unlike a comparison
    // that was made and did not hold (code 1).
    if (!comparable)
        return {2, t[1].text + " is " + describe(actual) + ", which cannot be compared with " +
                       describe(expected)};
    if (held) return {};
    // The quotes are put back around a quoted value, so the message tells the text "5" from the
    // number 5.
    return {1, "expected " + t[1].text + " " + op + " " +
                   (t[3].quoted ? "\"" + t[3].text + "\"" : t[3].text) + ", got " +
                   describe(actual)};
}

// The line is put together in full before it is written, so one unreadable probe fails the command
// with nothing printed. Without any probe it prints an empty line.
ScenarioRunner::Failure ScenarioRunner::commandPrint(const Tokens& t) {
    std::string line;
    for (std::size_t i = 1; i < t.size(); ++i) {
        ScenarioValue v;
        std::string error;
        if (!readProbe(rt_, bindings_, t[i].text, v, error)) return {2, error};
        line += (i > 1 ? " " : "") + t[i].text + " = " + describe(v);
    }
    out_ << line << "\n";
    // Flushed at once so that the output is not held back in the buffer while later commands run.
    out_.flush();
    return {};
}

}  // namespace hg
