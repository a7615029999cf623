#include "app/scenario_runner.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "state/levels.hpp"

namespace hg {
namespace {
constexpr float kFrame = 1.0f / 60.0f;

constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();
constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr double kMaxTimeScale = 100;  // faster runs would take millions of physics steps a frame
constexpr double kMaxLastTimeMinutes =
    1.0e9;  // about 1900 years either way, within the time-stamp range

// The whole token as a decimal number: nothing after it (not even a NUL byte) and no overflow.
bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end == s.c_str() + s.size();
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool parseIntIn(const std::string& s, long long lo, long long hi, long long& out) {
    return parseInt(s, out) && out >= lo && out <= hi;
}

bool parseDoubleIn(const std::string& s, double lo, double hi, double& out) {
    return parseDouble(s, out) && out >= lo && out <= hi;
}

// The templates sit under one scene object "templates"; scripts never see them.
bool underTemplates(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (!p->parent() && p->name() == "templates") return true;
    }
    return false;
}

// An object's name with a clone's suffix taken off.
std::string baseName(const std::string& name) {
    const std::string suffix = " (Clone)";
    std::string n = name;
    while (n.size() >= suffix.size() &&
           n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
        n.erase(n.size() - suffix.size());
    return n;
}

bool matchesPath(const GameObject& o, const std::vector<std::string>& parts) {
    if (parts.empty() || o.name() != parts.back()) return false;
    const GameObject* at = o.parent();
    for (std::size_t i = parts.size() - 1; i-- > 0;) {
        while (at && at->name() != parts[i]) at = at->parent();
        if (!at) return false;
        at = at->parent();
    }
    return true;
}

template <class T>
T* firstBelow(GameObject& o) {
    if (T* t = o.getComponent<T>()) return t;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (T* t = firstBelow<T>(*o.childAt(i))) return t;
    }
    return nullptr;
}
}  // namespace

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

int ScenarioRunner::runText(const std::string& text, const std::string& fileName) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        std::vector<Token> tokens = tokenize(line, error);
        Failure f;
        if (!error.empty())
            f = {2, error};
        else if (!tokens.empty())
            f = execute(tokens);
        if (f.code != 0) {
            err_ << fileName << ":" << number << ": " << f.message << "\n";
            return f.code;
        }
        if (rt_.quitRequested()) break;
    }
    return 0;
}

std::vector<ScenarioRunner::Token> ScenarioRunner::tokenize(const std::string& line,
                                                            std::string& error) {
    std::vector<Token> out;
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
            out.push_back({line.substr(i + 1, close - i - 1), true});
            i = close + 1;
            continue;
        }
        std::size_t end = line.find_first_of(" \t", i);
        if (end == std::string::npos) end = line.size();
        out.push_back({line.substr(i, end - i), false});
        i = end;
    }
    return out;
}

void ScenarioRunner::runFrames(int count) {
    for (int i = 0; i < count && !rt_.quitRequested(); ++i) {
        if (bindings_.beforeFrame) bindings_.beforeFrame();
        rt_.frame(kFrame);
    }
}

ScenarioRunner::Failure ScenarioRunner::execute(const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    auto argc = t.size() - 1;
    if (cmd == "seed") {
        long long s;
        if (argc != 1 || !parseInt(t[1].text, s)) return {2, "seed takes one whole number"};
        Random::seed(static_cast<std::uint64_t>(s));
        return {};
    }
    if (cmd == "load") {
        if (argc != 1) return {2, "load takes a scene name"};
        if (!rt_.hasScene(t[1].text)) return {2, "no scene named \"" + t[1].text + "\""};
        rt_.loadSceneNow(t[1].text);
        return {};
    }
    if (cmd == "level") {
        long long n;
        if (argc != 1 || !parseInt(t[1].text, n) || n < kTestLevel || n > kLastLevel)
            return {2, "level takes a level from -1 to 59"};
        if (!bindings_.enterLevel) return {2, "this build cannot enter a battle"};
        bindings_.enterLevel(static_cast<int>(n));
        return {};
    }
    if (cmd == "frames" || cmd == "steps" || cmd == "wait") return commandFrames(t);
    if (cmd == "click") return commandClick(t);
    if (cmd == "key") {
        if (argc != 1 || t[1].text != "escape") return {2, "key knows only: escape"};
        Input::pressKey(Key::Escape);
        runFrames(1);
        return {};
    }
    if (cmd == "send") return commandSend(t);
    if (cmd == "pref") return commandPref(t);
    if (cmd == "set") return commandSet(t);
    if (cmd == "timescale") {
        double x;
        if (argc != 1 || !parseDoubleIn(t[1].text, 0, kMaxTimeScale, x))
            return {2, "timescale takes a number from 0 to 100"};
        rt_.setTimeScale(static_cast<float>(x));
        return {};
    }
    if (cmd == "spawn") return commandSpawn(t);
    if (cmd == "expect") return commandExpect(t);
    if (cmd == "print") return commandPrint(t);
    if (cmd == "autoplay") {
        if (argc != 1 || (t[1].text != "on" && t[1].text != "off"))
            return {2, "autoplay takes on or off"};
        if (!bindings_.setAutoplay) return {2, "this build has no built-in player"};
        bindings_.setAutoplay(t[1].text == "on");
        return {};
    }
    return {2, "unknown command \"" + cmd + "\""};
}

ScenarioRunner::Failure ScenarioRunner::commandFrames(const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    if (t.size() != 2) return {2, cmd + " takes one number"};
    if (cmd == "wait") {
        double seconds;
        if (!parseDoubleIn(t[1].text, 0, kIntMax / 60.0, seconds))
            return {2, "wait takes seconds from 0 to 35791394"};
        runFrames(static_cast<int>(std::lround(seconds * 60.0)));
        return {};
    }
    long long n;
    if (!parseIntIn(t[1].text, 0, kIntMax, n))
        return {2, cmd + " takes a whole number from 0 to 2147483647"};
    if (cmd == "frames") {
        runFrames(static_cast<int>(n));
        return {};
    }
    // steps: frames of exactly one physics step of game time each.
    if (rt_.timeScale() <= 0) return {2, "steps cannot run while the time scale is 0"};
    std::int64_t target = rt_.fixedStepCount() + n;
    float frameTime = Time::fixedDeltaTime / rt_.timeScale();
    int guard = 0;
    while (rt_.fixedStepCount() < target && !rt_.quitRequested()) {
        if (rt_.timeScale() <= 0) return {2, "the time scale became 0 during steps"};
        if (bindings_.beforeFrame) bindings_.beforeFrame();
        rt_.frame(frameTime);
        if (++guard > n * 4 + 10) return {2, "steps did not advance the physics"};
    }
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandClick(const std::vector<Token>& t) {
    if (t.size() < 2 || t.size() > 3) return {2, "click takes a path and an optional \"label\""};
    std::vector<GameObject*> found = match(t[1].text);
    if (found.empty()) return {2, "nothing matches \"" + t[1].text + "\""};
    GameObject* target = nullptr;
    if (t.size() == 3) {
        // The button under PATH whose label shows TEXT.
        for (GameObject* root : found) {
            std::function<GameObject*(GameObject&)> search = [&](GameObject& o) -> GameObject* {
                if ((o.getComponent<Button>() || o.getComponent<Toggle>())) {
                    Text* label = firstBelow<Text>(o);
                    if (label && label->text == t[2].text && o.activeInHierarchy()) return &o;
                }
                for (std::size_t i = 0; i < o.childCount(); ++i) {
                    if (GameObject* g = search(*o.childAt(i))) return g;
                }
                return nullptr;
            };
            target = search(*root);
            if (target) break;
        }
        if (!target)
            return {2, "no active button under \"" + t[1].text + "\" shows \"" + t[2].text + "\""};
    } else {
        target = pick(t[1].text);
    }
    if (!target->activeInHierarchy()) return {2, "\"" + t[1].text + "\" is not active"};
    if (!UiEvents::click(*target))
        return {2, "\"" + t[1].text + "\" is not an interactable button or toggle"};
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandSend(const std::vector<Token>& t) {
    if (t.size() < 3 || t.size() > 4)
        return {2, "send takes a path, a message and an optional argument"};
    std::vector<GameObject*> found = match(t[1].text);
    MessageArg arg;
    if (t.size() == 4) {
        long long n;
        if (t[3].quoted)
            arg = t[3].text;
        else if (parseIntIn(t[3].text, kIntMin, kIntMax, n))
            arg = static_cast<int>(n);
        else
            return {2, "a message argument is a whole number or a \"quoted text\""};
    }
    std::vector<ObjectHandle> targets;
    for (GameObject* o : found) {
        if (o->activeInHierarchy()) targets.emplace_back(o);
    }
    if (targets.empty()) return {2, "no active object matches \"" + t[1].text + "\""};
    for (ObjectHandle& h : targets) {
        if (h) h->sendMessage(t[2].text, arg, Receiver::Required);
    }
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandPref(const std::vector<Token>& t) {
    if (t.size() != 4)
        return {2, "pref takes a key, a kind (int, float, string, lasttime) and a value"};
    Prefs& p = rt_.prefs();
    const std::string& key = t[1].text;
    const std::string& kind = t[2].text;
    long long n;
    double d;
    if (kind == "int" && parseIntIn(t[3].text, kIntMin, kIntMax, n))
        p.setInt(key, static_cast<int>(n));
    else if (kind == "float" && parseDoubleIn(t[3].text, -kFloatMax, kFloatMax, d))
        p.setFloat(key, static_cast<float>(d));
    else if (kind == "string")
        p.setString(key, t[3].text);
    else if (kind == "lasttime" &&
             parseDoubleIn(t[3].text, -kMaxLastTimeMinutes, kMaxLastTimeMinutes, d)) {
        // The time-stamp text of that many minutes ago (negative: in the future).
        auto ticks =
            Clock::nowUtcTicks() - static_cast<std::int64_t>(d * 60.0 * Clock::kTicksPerSecond);
        p.setString(key, std::to_string(Clock::toBinary(ticks)));
    } else {
        return {2, "pref: \"" + t[3].text + "\" is not a valid " + kind +
                       " (kinds: int, float, string, lasttime)"};
    }
    p.save();
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandSet(const std::vector<Token>& t) {
    if (t.size() != 3) return {2, "set takes a field and a value"};
    auto it = bindings_.fields.find(t[1].text);
    if (it == bindings_.fields.end()) return {2, "unknown field \"" + t[1].text + "\""};
    ScenarioValue v;
    if (!parseLiteral(t[2].text, t[2].quoted, v) || !it->second(v))
        return {2, "\"" + t[2].text + "\" does not suit the field " + t[1].text};
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandSpawn(const std::vector<Token>& t) {
    long long type;
    if (t.size() < 3 || !parseIntIn(t[2].text, kIntMin, kIntMax, type))
        return {2, "spawn takes hero TYPE or zombie TYPE [X]"};
    if (t[1].text == "hero" && t.size() == 3) {
        if (!bindings_.spawnHero) return {2, "no battle to spawn heroes in"};
        bindings_.spawnHero(static_cast<int>(type));
        return {};
    }
    if (t[1].text == "zombie" && t.size() <= 4) {
        if (!bindings_.spawnZombie) return {2, "no battle to spawn zombies in"};
        std::optional<float> x;
        double d;
        if (t.size() == 4) {
            if (!parseDoubleIn(t[3].text, -kFloatMax, kFloatMax, d))
                return {2, "spawn zombie: X must be a number"};
            x = static_cast<float>(d);
        }
        bindings_.spawnZombie(static_cast<int>(type), x);
        return {};
    }
    return {2, "spawn takes hero TYPE or zombie TYPE [X]"};
}

ScenarioRunner::Failure ScenarioRunner::commandExpect(const std::vector<Token>& t) {
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
    if (t.size() != 4) return {2, "expect takes PROBE OP VALUE"};
    bool knownOp = false;
    for (const char* op : ops) knownOp = knownOp || t[2].text == op;
    if (!knownOp) return {2, "unknown comparison \"" + t[2].text + "\""};
    ScenarioValue expected;
    if (!parseLiteral(t[3].text, t[3].quoted, expected))
        return {2, "\"" + t[3].text + "\" is not a value"};
    ScenarioValue actual;
    std::string error;
    if (!probe(t[1].text, actual, error)) return {2, error};
    bool comparable = true;
    bool held = compareValues(actual, t[2].text, expected, comparable);
    if (!comparable)
        return {2, t[1].text + " is " + describe(actual) + ", which cannot be compared with " +
                       describe(expected)};
    if (!held) {
        return {1, "expected " + t[1].text + " " + t[2].text + " " +
                       (t[3].quoted ? "\"" + t[3].text + "\"" : t[3].text) + ", got " +
                       describe(actual)};
    }
    return {};
}

ScenarioRunner::Failure ScenarioRunner::commandPrint(const std::vector<Token>& t) {
    std::string line;
    for (std::size_t i = 1; i < t.size(); ++i) {
        ScenarioValue v;
        std::string error;
        if (!probe(t[i].text, v, error)) return {2, error};
        line += (i > 1 ? " " : "") + t[i].text + " = " + describe(v);
    }
    out_ << line << "\n";
    out_.flush();
    return {};
}

bool ScenarioRunner::probe(const std::string& name, ScenarioValue& out, std::string& error) const {
    if (auto it = bindings_.probes.find(name); it != bindings_.probes.end()) {
        out = it->second();
        return true;
    }
    if (name == "scene") {
        out = rt_.activeSceneName();
        return true;
    }
    if (name == "timescale") {
        out = static_cast<double>(rt_.timeScale());
        return true;
    }
    if (name == "errors") {
        out = static_cast<long long>(log::errorCount());
        return true;
    }
    if (name == "steps") {
        out = static_cast<long long>(rt_.fixedStepCount());
        return true;
    }
    std::size_t colon = name.find(':');
    if (colon != std::string::npos)
        return probeObject(name.substr(0, colon), name.substr(colon + 1), out, error);
    error = "unknown probe \"" + name + "\"";
    return false;
}

bool ScenarioRunner::probeObject(const std::string& kind, const std::string& arg,
                                 ScenarioValue& out, std::string& error) const {
    if (kind == "count") {
        long long n = 0;
        for (GameObject* o : rt_.findObjectsWithTag(arg)) n += !underTemplates(*o);
        out = n;
        return true;
    }
    if (kind == "named") {
        long long n = 0;
        for (const Scene* s : rt_.loadedScenes()) {
            s->visit(
                [&](GameObject& o) {
                    n += baseName(o.name()) == arg && !underTemplates(o);
                    return true;
                },
                true);
        }
        out = n;
        return true;
    }
    if (kind == "pref") {
        const Prefs& p = rt_.prefs();
        switch (p.kind(arg)) {
            case Prefs::Kind::Int:
                out = static_cast<long long>(p.getInt(arg));
                break;
            case Prefs::Kind::Float:
                out = static_cast<double>(p.getFloat(arg));
                break;
            case Prefs::Kind::String:
                out = p.getString(arg);
                break;
            case Prefs::Kind::None:
                out = std::string();
                break;  // a missing key reads as empty text
        }
        return true;
    }
    static const char* objectKinds[] = {"active", "tappable", "text", "fill", "alpha", "x", "y"};
    bool known = false;
    for (const char* k : objectKinds) known = known || kind == k;
    if (!known) {
        error = "unknown probe \"" + kind + ":" + arg + "\"";
        return false;
    }
    GameObject* o = pick(arg);
    if (kind == "active") {
        out = o != nullptr && o->activeInHierarchy();
        return true;
    }
    if (kind == "tappable") {  // shown, and a button or switch that can act
        const Button* b = o ? o->getComponent<Button>() : nullptr;
        const Toggle* t = o ? o->getComponent<Toggle>() : nullptr;
        out = o != nullptr && o->activeInHierarchy() &&
              ((b && b->isActiveAndEnabled() && b->interactable) ||
               (t && t->isActiveAndEnabled() && t->interactable));
        return true;
    }
    if (!o) {
        error = "nothing matches \"" + arg + "\"";
        return false;
    }
    if (kind == "x" || kind == "y") {
        Vec3 p = o->transform.position();
        out = static_cast<double>(kind == "x" ? p.x : p.y);
        return true;
    }
    if (kind == "text") {
        Text* label = firstBelow<Text>(*o);
        if (!label) {
            error = "\"" + arg + "\" has no text";
            return false;
        }
        out = label->text;
        return true;
    }
    Image* image = firstBelow<Image>(*o);
    if (!image) {
        error = "\"" + arg + "\" has no image";
        return false;
    }
    out = static_cast<double>(kind == "fill" ? image->fillAmount : image->color.a);
    return true;
}

std::vector<GameObject*> ScenarioRunner::match(const std::string& path) const {
    std::vector<GameObject*> out;
    bool byTag = path.rfind("tag:", 0) == 0;
    std::vector<std::string> parts;
    if (!byTag) {
        std::size_t start = 0;
        for (;;) {
            std::size_t slash = path.find('/', start);
            parts.push_back(
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    for (const Scene* s : rt_.loadedScenes()) {
        s->visit(
            [&](GameObject& o) {
                if (underTemplates(o)) return true;
                if (byTag ? o.tag() == path.substr(4) : matchesPath(o, parts)) out.push_back(&o);
                return true;
            },
            false);
    }
    return out;
}

GameObject* ScenarioRunner::pick(const std::string& path) const {
    std::vector<GameObject*> found = match(path);
    for (GameObject* o : found) {
        if (o->activeInHierarchy()) return o;
    }
    return found.empty() ? nullptr : found.front();
}

}  // namespace hg
