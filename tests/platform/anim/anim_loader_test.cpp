/*
 * Feeds small JSON texts to the animation parser and checks the message it returns or the
 * controller it fills, then checks which events a clip yields over a span of time. An empty
 * message means success; for a bad value the message names the field by its path, with list
 * positions counted from 0. States refer to one another by name in the text and by index in the
 * parsed controller.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/anim_loader.hpp"

namespace hg {
namespace {

struct BadCase {
    const char* text;
    // Matched as a substring, so wording after it, such as the exact lower limit of a length, can
    // change without touching the table.
    const char* error;  // expected part of the message
};

// Each text breaks one rule and is otherwise kept as small as possible, so the error can have just
// one cause. Loop is left out of the event case because clips loop by default, which makes a time
// equal to the length invalid. The large numbers are picked for how they would fail: 1e300 fits a
// double but not a float, 1e30 fits a float but exceeds the speed limit of 100, 4294967297 would
// wrap to 1 in 32 bits, and 18446744073709551615 would wrap to -1.
const BadCase badCases[] = {
    {"[1, 2]", "field \"(top level)\": must be an object"},
    {"{}", "field \"states\": is missing"},
    {R"({"states": []})", "field \"states\": must be a non-empty list"},
    {R"({"states": [{"length": 1}]})", "field \"states[0].name\": is missing"},
    {R"({"states": [{"name": "a", "length": "long"}]})",
     "field \"states[0].length\": must be a number"},
    {R"({"states": [{"name": "a", "length": 0}]})",
     "field \"states[0].length\": must be a number of at least"},
    {R"({"states": [{"name": "a", "length": 1}, {"name": "a", "length": 1}]})",
     "field \"states[1].name\": repeats"},
    {R"({"states": [{"name": "a", "length": 1, "loop": 1}]})",
     "field \"states[0].loop\": must be true or false"},
    {R"({"states": [{"name": "a", "length": 1, "events": [{"time": 1, "function": "hit"}]}]})",
     "field \"states[0].events[0].time\": must lie in [0, length) of a looping clip"},
    {R"({"states": [{"name": "a", "length": 1, "events": [{"time": 0.5}]}]})",
     "field \"states[0].events[0].function\": is missing"},
    {R"({"states": [{"name": "a", "length": 1, "keys": [{"time": 0.5}, {"time": 0.2}]}]})",
     "field \"states[0].keys[1].time\": must not be before the previous key"},
    {R"({"states": [{"name": "a", "length": 1, "next": "b"}]})",
     "field \"states[0].next\": names no state: \"b\""},
    {R"({"default": "b", "states": [{"name": "a", "length": 1}]})",
     "field \"default\": names no state"},
    {R"({"speed": 0, "states": [{"name": "a", "length": 1}]})",
     "field \"speed\": must be a number above 0"},
    {R"({"parameters": {"state": 1.5}, "states": [{"name": "a", "length": 1}]})",
     "field \"parameters.state\": must be a whole number"},
    {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "a", "to": "a"}]})",
     "field \"transitions[0]\": needs a \"trigger\" or an \"int\" condition"},
    {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "*", "to": "a", "int": "state"}]})",
     "field \"transitions[0].equals\": is missing"},
    {"{\"states\": [", "is not valid JSON"},
    // Numbers that would change on the way in (a float overflowing to infinity, an int wrapping
    // around) or make playback run away: an infinite length never plays its hit, a huge speed
    // plays billions of loops in one frame.
    {R"({"states": [{"name": "a", "length": 1e300}]})",
     "field \"states[0].length\": is beyond the number range"},
    {R"({"speed": 1e300, "states": [{"name": "a", "length": 1}]})",
     "field \"speed\": is beyond the number range"},
    {R"({"speed": 1e30, "states": [{"name": "a", "length": 1}]})",
     "field \"speed\": must be a number above 0 and at most 100"},
    {R"({"states": [{"name": "a", "length": 1, "keys": [{"time": 0, "x": -1e39}]}]})",
     "field \"states[0].keys[0].x\": is beyond the number range"},
    {R"({"states": [{"name": "a", "length": 1, "frames": 4294967297}]})",
     "field \"states[0].frames\": must be a whole number"},
    {R"({"parameters": {"state": 99999999999}, "states": [{"name": "a", "length": 1}]})",
     "field \"parameters.state\": must be a whole number"},
    {R"({"states": [{"name": "a", "length": 1, "events": [{"time": 0, "function": "f", "int": -99999999999}]}]})",
     "field \"states[0].events[0].int\": must be a whole number"},
    {R"({"states": [{"name": "a", "length": 1}],
         "transitions": [{"from": "*", "to": "a", "int": "s", "equals": 18446744073709551615}]})",
     "field \"transitions[0].equals\": must be a whole number"},
};

TEST(AnimLoader, RejectsMalformedFilesNamingTheField) {
    for (const BadCase& c : badCases) {
        AnimController out;
        std::string error = parseAnimController(c.text, out);
        // A file that is wrongly accepted fails here too, since an empty message contains none of
        // the expected texts.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

// The text is arranged so that file order alone gives wrong answers: the default is the second
// state, the first state names a later one as its next, and the events are listed latest first.
// The event at 0.4 equals the clip length, which is allowed here because the clip does not loop.
TEST(AnimLoader, ReadsStatesTransitionsAndDefaults) {
    AnimController c;
    std::string error = parseAnimController(R"({
        "speed": 1.5, "default": "walk", "parameters": {"State": 2},
        "states": [
          {"name": "fire", "length": 0.4, "loop": false, "next": "walk",
           "events": [{"time": 0.4, "function": "b", "string": "x"}, {"time": 0.1, "function": "a", "int": 3}]},
          {"name": "walk", "length": 0.5, "frames": 2, "keys": [{"time": 0, "x": 0.5}]}],
        "transitions": [{"from": "*", "to": "fire", "trigger": "fire"},
                        {"from": "fire", "to": "walk", "int": "State", "equals": 1}]})",
                                            c);
    // Stops the test with the parser's message, as the lines below index into lists that a failed
    // parse need not have filled.
    ASSERT_EQ(error, "");
    EXPECT_FLOAT_EQ(c.speed, 1.5f);
    // The default is stored as a position in the list of states, and walk is the second.
    EXPECT_EQ(c.defaultState, 1);
    EXPECT_EQ(c.parameters.at("State"), 2);
    ASSERT_EQ(c.states.size(), 2u);
    EXPECT_FALSE(c.states[0].loop);
    EXPECT_EQ(c.states[0].next, 1);
    ASSERT_EQ(c.states[0].events.size(), 2u);
    EXPECT_EQ(c.states[0].events[0].function, "a");  // sorted by time
    // std::get throws if the argument holds another type, so this also checks that "int" and
    // "string" end up as different alternatives.
    EXPECT_EQ(std::get<int>(c.states[0].events[0].argument), 3);
    EXPECT_EQ(std::get<std::string>(c.states[0].events[1].argument), "x");
    // Walk does not mention loop, so this is the default.
    EXPECT_TRUE(c.states[1].loop);
    EXPECT_EQ(c.states[1].frames, 2);
    ASSERT_EQ(c.transitions.size(), 2u);
    // The wildcard "*" becomes -1, which cannot clash with a state index.
    EXPECT_EQ(c.transitions[0].from, -1);
    EXPECT_EQ(c.transitions[1].parameter, "State");
    EXPECT_EQ(c.transitions[1].equals, 1);
}

TEST(AnimClip, EventsBetweenCountsEachLoopOnceWithHalfOpenIntervals) {
    AnimState s;
    s.length = 1.0f;
    s.events = {{0.0f, "start", {}}, {0.5f, "mid", {}}};
    struct Span {
        double from, to;
        std::size_t count;
    };
    // The empty span at 0.5 sits right on an event and must still give nothing, so a frame in
    // which no time passes fires no hit.
    const Span spans[] = {{0.0, 0.5, 1}, {0.5, 1.0, 1}, {0.0, 1.0, 2},
                          {0.9, 2.1, 3}, {0.5, 0.5, 0}, {0.0, 3.0, 6}};
    for (const Span& sp : spans) {
        // A fresh list for each span keeps the counts from adding up.
        std::vector<const AnimEvent*> out;
        s.eventsBetween(sp.from, sp.to, out);
        EXPECT_EQ(out.size(), sp.count) << sp.from << ".." << sp.to;
    }
    // Both events lie before 0.9, so only a repeat of the clip could bring one, the first at 1.0.
    s.loop = false;
    std::vector<const AnimEvent*> out;
    s.eventsBetween(0.9, 5.0, out);
    EXPECT_TRUE(out.empty());  // no loop: nothing comes back after the end
}

}  // namespace
}  // namespace hg
