/*
 * Turns the text of an animation file into an AnimController, or into one message about the first
 * problem met, and builds the stock controller for units without a usable file. Control runs from
 * the controller down through parameters, states and transitions, and the readers share one
 * FieldReader that carries the error. A reader gives up with false at the first failure, and its
 * callers pass that up. States are read before whatever refers to them, because names are stored
 * as indexes into the state list. The result grows in a local controller, so a failed read leaves
 * the caller's object as it was.
 */
#include "platform/anim/anim_loader.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <nlohmann/json.hpp>

namespace hg {
namespace {
using nlohmann::json;

constexpr float kMinLength = 0.01f;  // shorter clips would loop thousands of times per frame
constexpr float kMaxSpeed = 100.0f;  // faster files would play thousands of loops per frame

// A whole number within int; a larger one would wrap around on the way in.
bool fitsInt(const json& v) {
    // A parsed 3000000000 is held as unsigned and is refused here; read as signed, values beyond
    // the 64-bit signed range would turn negative. Callers check is_number_integer() first, since
    // get<>() throws on a text or a list.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    return v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
}

// Reads fields and keeps the first problem, with the path of the field it was found at.
class FieldReader {
public:
    // Empty until something fails. parseAnimController returns it as its result, so a reader must
    // go through fail() before returning false, or the empty text would pass for success.
    std::string error;

    // Returns false in every case, so a reader can report and give up in one return statement.
    bool fail(const std::string& field, const std::string& what) {
        if (error.empty()) error = "field \"" + field + "\": " + what;
        return false;
    }
    // An absent optional field leaves `out` alone, so the value it came with stands. `at` is the
    // path in front of the key with its dot, such as "states[2].", and is empty at the top level.
    bool number(const json& obj, const char* key, const std::string& at, float& out,
                bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return !required || fail(at + key, "is missing");
        if (!it->is_number()) return fail(at + key, "must be a number");
        const double value = it->get<double>();
        // Checked while still a double: 1e39 lies above FLT_MAX, about 3.4e38, and converting it
        // to float would be undefined.
        if (!(value >= -FLT_MAX && value <= FLT_MAX))
            return fail(at + key, "is beyond the number range");
        out = static_cast<float>(value);
        return true;
    }
    bool integer(const json& obj, const char* key, const std::string& at, int& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return !required || fail(at + key, "is missing");
        // 3.0 is held as a floating-point number and is refused like 2.5, even though its value is
        // whole.
        if (!it->is_number_integer() || !fitsInt(*it))
            return fail(at + key, "must be a whole number");
        out = it->get<int>();
        return true;
    }
    bool text(const json& obj, const char* key, const std::string& at, std::string& out,
              bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return !required || fail(at + key, "is missing");
        // An empty text is refused even in an optional field, so an `out` that started empty and
        // still is means the field was absent.
        if (!it->is_string() || it->get<std::string>().empty())
            return fail(at + key, "must be a non-empty text");
        out = it->get<std::string>();
        return true;
    }
    bool flag(const json& obj, const char* key, const std::string& at, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return fail(at + key, "must be true or false");
        out = it->get<bool>();
        return true;
    }
    // An optional array; absent reads as empty.
    bool array(const json& obj, const char* key, const std::string& at, const json*& out) {
        // Static because `out` still points at it after the call. Otherwise `out` points into
        // `obj` and is valid only as long as that document lives.
        static const json empty = json::array();
        auto it = obj.find(key);
        out = &empty;
        if (it == obj.end()) return true;
        if (!it->is_array()) return fail(at + key, "must be a list");
        out = &*it;
        return true;
    }
};

// Builds paths such as "states[2]", or "states[2].events[0]" when `at` is "states[2].".
std::string indexed(const std::string& at, const char* key, std::size_t i) {
    return at + key + "[" + std::to_string(i) + "]";
}

// `s` must already hold its length and loop flag, as the range allowed for the time depends on
// both.
bool readEvent(FieldReader& r, const json& j, const std::string& at, const AnimState& s,
               AnimEvent& e) {
    if (!j.is_object()) return r.fail(at, "must be an object");
    if (!r.number(j, "time", at + ".", e.time, true) ||
        !r.text(j, "function", at + ".", e.function, true))
        return false;
    // The end of a looping clip is also the start of its next round: with length 0.6, a time of
    // 0.6 would be the moment 0 again, so it is left out. A clip that stops may have an event at
    // 0.6.
    bool inside = s.loop ? e.time >= 0 && e.time < s.length : e.time >= 0 && e.time <= s.length;
    if (!inside)
        return r.fail(at + ".time", s.loop ? "must lie in [0, length) of a looping clip"
                                           : "must lie in [0, length]");
    if (j.contains("int") && j.contains("string"))
        return r.fail(at, "takes either \"int\" or \"string\", not both");
    int n = 0;
    std::string t;
    if (j.contains("int")) {
        if (!r.integer(j, "int", at + ".", n, true)) return false;
        e.argument = n;
    } else if (j.contains("string")) {
        // Read without text(), because an empty string is a valid argument here. With neither
        // field present, the argument keeps its initial value.
        if (!j["string"].is_string()) return r.fail(at + ".string", "must be a text");
        e.argument = j["string"].get<std::string>();
    }
    return true;
}

// Unlike an event, a key may sit exactly at the length even in a looping clip. Absent x, y or
// angle keep the defaults of PoseKey.
bool readKey(FieldReader& r, const json& j, const std::string& at, const AnimState& s, PoseKey& k) {
    if (!j.is_object()) return r.fail(at, "must be an object");
    if (!r.number(j, "time", at + ".", k.time, true)) return false;
    if (k.time < 0 || k.time > s.length) return r.fail(at + ".time", "must lie in [0, length]");
    return r.number(j, "x", at + ".", k.offset.x, false) &&
           r.number(j, "y", at + ".", k.offset.y, false) &&
           r.number(j, "angle", at + ".", k.angle, false);
}

// Length and loop are read first because keys and events are checked against them. The "next"
// field is left to readStates.
bool readState(FieldReader& r, const json& j, const std::string& at, AnimState& s) {
    if (!j.is_object()) return r.fail(at, "must be an object");
    const std::string p = at + ".";
    if (!r.text(j, "name", p, s.name, true) || !r.number(j, "length", p, s.length, true))
        return false;
    if (!(s.length >= kMinLength))
        return r.fail(p + "length", "must be a number of at least 0.01 seconds");
    if (!r.flag(j, "loop", p, s.loop) || !r.integer(j, "frames", p, s.frames, false)) return false;
    if (s.frames < 1) return r.fail(p + "frames", "must be at least 1");
    const json* keys = nullptr;
    const json* events = nullptr;
    if (!r.array(j, "keys", p, keys) || !r.array(j, "events", p, events)) return false;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        PoseKey k;
        if (!readKey(r, (*keys)[i], indexed(p, "keys", i), s, k)) return false;
        // Keys are refused when out of order, not sorted: 0.3 after 0.3 passes, 0.2 after 0.3 does
        // not.
        if (!s.keys.empty() && k.time < s.keys.back().time)
            return r.fail(indexed(p, "keys", i) + ".time", "must not be before the previous key");
        s.keys.push_back(k);
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        AnimEvent e;
        if (!readEvent(r, (*events)[i], indexed(p, "events", i), s, e)) return false;
        s.events.push_back(e);
    }
    // Events may stand in any order in the file. The stable sort keeps file order among equal
    // times: A at 0.4, B at 0.1 and C at 0.4 become B, A, C.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    return true;
}

// Stores a state's index for its name, so the states must be in `c` before the call. Where
// `allowAny` is set, "*" becomes -1, which the animator matches with any current state; elsewhere
// "*" is looked up like any other name.
bool stateRef(FieldReader& r, const AnimController& c, const json& obj, const char* key,
              const std::string& at, int& out, bool allowAny) {
    std::string name;
    if (!r.text(obj, key, at, name, true)) return false;
    if (allowAny && name == "*") {
        out = -1;
        return true;
    }
    out = c.stateIndex(name);
    return out >= 0 || r.fail(at + key, "names no state: \"" + name + "\"");
}

bool readTransition(FieldReader& r, const AnimController& c, const json& j, const std::string& at,
                    AnimTransition& t) {
    if (!j.is_object()) return r.fail(at, "must be an object");
    const std::string p = at + ".";
    if (!stateRef(r, c, j, "from", p, t.from, true) || !stateRef(r, c, j, "to", p, t.to, false))
        return false;
    if (!r.text(j, "trigger", p, t.trigger, false) || !r.text(j, "int", p, t.parameter, false))
        return false;
    if (!t.parameter.empty() && !r.integer(j, "equals", p, t.equals, true)) return false;
    // Without either condition, Animator::conditionHolds would be true at every look and the
    // transition would fire unasked.
    if (t.trigger.empty() && t.parameter.empty())
        return r.fail(at, "needs a \"trigger\" or an \"int\" condition");
    return true;
}

bool readParameters(FieldReader& r, const json& root, AnimController& c) {
    auto it = root.find("parameters");
    if (it == root.end()) return true;
    if (!it->is_object()) return r.fail("parameters", "must be an object of whole numbers");
    for (auto p = it->begin(); p != it->end(); ++p) {
        if (!p.value().is_number_integer() || !fitsInt(p.value()))
            return r.fail("parameters." + p.key(), "must be a whole number");
        c.parameters[p.key()] = p.value().get<int>();
    }
    return true;
}

bool readStates(FieldReader& r, const json& root, AnimController& c) {
    auto it = root.find("states");
    if (it == root.end()) return r.fail("states", "is missing");
    if (!it->is_array() || it->empty()) return r.fail("states", "must be a non-empty list");
    for (std::size_t i = 0; i < it->size(); ++i) {
        AnimState s;
        if (!readState(r, (*it)[i], indexed("", "states", i), s)) return false;
        // References go by name, so a second state of the same name could not be reached.
        if (c.stateIndex(s.name) >= 0)
            return r.fail(indexed("", "states", i) + ".name", "repeats \"" + s.name + "\"");
        c.states.push_back(std::move(s));
    }
    // "next" may name a later state, so it is resolved once all states are known.
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& j = (*it)[i];
        // Index i is the same state in the JSON list and in c.states, since the first loop adds
        // one state per entry or gives up.
        if (!j.contains("next")) continue;
        if (!stateRef(r, c, j, "next", indexed("", "states", i) + ".", c.states[i].next, false))
            return false;
    }
    return true;
}

bool readController(FieldReader& r, const json& root, AnimController& c) {
    if (!root.is_object()) return r.fail("(top level)", "must be an object");
    if (!r.number(root, "speed", "", c.speed, false)) return false;
    // Zero is refused because Animator::advance ignores a step of 0 or less, so the clips would
    // stand still.
    if (!(c.speed > 0 && c.speed <= kMaxSpeed))
        return r.fail("speed", "must be a number above 0 and at most 100");
    if (!readParameters(r, root, c) || !readStates(r, root, c)) return false;
    if (root.contains("default") && !stateRef(r, c, root, "default", "", c.defaultState, false))
        return false;
    const json* transitions = nullptr;
    if (!r.array(root, "transitions", "", transitions)) return false;
    for (std::size_t i = 0; i < transitions->size(); ++i) {
        AnimTransition t;
        if (!readTransition(r, c, (*transitions)[i], indexed("", "transitions", i), t))
            return false;
        // File order counts: the animator takes the first transition that fits.
        c.transitions.push_back(t);
    }
    return true;
}

}  // namespace

std::string parseAnimController(const std::string& text, AnimController& out) {
    // The last argument turns exceptions off, so malformed text gives a discarded value instead of
    // a throw.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return "is not valid JSON";
    AnimController c;
    FieldReader reader;
    if (!readController(reader, root, c)) return reader.error;
    // The readers set no name, and the move below replaces the whole object, so the caller's name
    // is carried over first.
    c.name = out.name;
    out = std::move(c);
    return "";
}

AnimController defaultAnimController() {
    AnimController c;
    c.name = "default";
    // Names are compared with case, so these are two separate parameters; only "State" drives a
    // transition below.
    c.parameters = {{"state", 1}, {"State", 0}};
    AnimState idle{"idle", 1.0f, true, 1, {{0, {0, 0}, 0}, {0.5f, {0, 0.02f}, 0}}, {}, -1};
    AnimState walk{
        "walk",
        0.6f,
        true,
        1,
        {{0, {0, 0}, 0}, {0.15f, {0, 0.06f}, 3}, {0.3f, {0, 0}, 0}, {0.45f, {0, 0.06f}, -3}},
        {},
        -1};
    AnimState attack{
        "attack", 0.75f, true, 1, {{0, {0, 0}, 0}, {0.3f, {-0.05f, 0}, 8}, {0.45f, {0.1f, 0}, -12}},
        {},       -1};
    // Falls on the key at 0.45, where x reaches its largest value, 0.1. As the clip loops, the hit
    // comes once in each 0.75 seconds of clip time.
    attack.events.push_back({0.45f, "attackTrigger", {}});
    // The transitions below use the positions in this list: 0 idle, 1 walk, 2 attack. Reordering
    // it means renumbering them.
    c.states = {idle, walk, attack};
    // A first value of -1 means from any state. The last entry has no trigger: it leads from idle
    // to walk while "State" equals 1.
    c.transitions = {{-1, 2, "attack", "", 0},
                     {-1, 2, "fire", "", 0},
                     {-1, 1, "walk", "", 0},
                     {-1, 1, "run", "", 0},
                     {0, 1, "", "State", 1}};
    return c;
}

}  // namespace hg
