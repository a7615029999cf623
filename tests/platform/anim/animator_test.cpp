/*
 * Plays animation clips frame by frame and checks which state is current, when clip events reach a
 * behaviour on the same object, and which pose comes out. The tests make a Runtime, mostly with a
 * unit that holds an Animator and a HitRecorder, advance it with rt.frame and then read the
 * recorder or the animator. Some write their own controller files into a TempAssets folder, set up
 * before the unit is made; the others load the game's files. The error counter in log outlives a
 * Runtime, so tests that count errors reset it before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/anim_library.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/temp_assets.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"

namespace hg {
namespace {
using test::TempAssets;

// One physics step a frame: playback advances on steps.
constexpr float kFrame = 0.02f;

// Stands in for attackDetecetor: records the game time of every hit frame.
class HitRecorder : public Cloneable<HitRecorder, Behaviour> {
public:
    std::vector<double> times;
    std::vector<int> amounts;
    // Stores the time at which the event arrives, not the time written in the clip, so a hit may
    // be recorded up to a frame after it was due.
    void attackTrigger() { times.push_back(Time::time()); }
    void strike(int amount) { amounts.push_back(amount); }
    // Maps the function names used in clip files to members; "strike" also takes the event's "int"
    // value. The table is static, so it is built once and shared by the recorders.
    const MessageTable& messages() const override {
        static const MessageTable table = {{"attackTrigger", &HitRecorder::attackTrigger},
                                           {"strike", &HitRecorder::strike}};
        return table;
    }
};

// Plain pointers to one object and two of its components. The struct owns nothing, so use it only
// while the Runtime that made the object lives.
struct Unit {
    GameObject* body;
    Animator* anim;
    HitRecorder* hits;
};

// The controller name is the file's stem under anim/: "swing" plays anim/swing.json.
Unit makeUnit(Runtime& rt, const std::string& controller) {
    GameObject* body = rt.createObject("body");
    auto* anim = body->addComponent<Animator>(controller);
    auto* hits = body->addComponent<HitRecorder>();
    return {body, anim, hits};
}

void runFor(Runtime& rt, double seconds) {
    // Rounds to whole frames, so the time played can differ a little from the time asked for: 0.25
    // s is 12.5 frames, becomes 13 and plays 0.26 s.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) rt.frame(kFrame);
}

// A looping 0.5 s attack with its hit at 0.2 s; the file's own speed varies per case.
std::string swingFile(float fileSpeed) {
    return R"({"speed": )" + std::to_string(fileSpeed) + R"(, "default": "attack",
      "states": [{"name": "attack", "length": 0.5, "loop": true,
                  "events": [{"time": 0.2, "function": "attackTrigger"}]}]})";
}

// The playback rate is fileSpeed times animatorSpeed, while timeScale slows or stops the game time
// that drives it.
struct RateCase {
    const char* name;
    float fileSpeed;
    float animatorSpeed;
    float timeScale;
    int hitsIn2s;
};

// The last hit within 2 s comes at 1.88 s at the latest and the next one at 2.08 s at the earliest
// (both in "both"), so a hit that lands a frame late does not change a count.
const RateCase rateCases[] = {
    {"plain", 1.0f, 1.0f, 1.0f, 4},          // hits at 0.2, 0.7, 1.2, 1.7
    {"animator at 2", 1.0f, 2.0f, 1.0f, 8},  // period 0.25, first at 0.1
    {"file at 0.5", 0.5f, 1.0f, 1.0f, 2},    // period 1, first at 0.4
    {"both", 2.0f, 1.25f, 1.0f, 10},         // rate 2.5: period 0.2, first at 0.08
    {"paused", 1.0f, 1.0f, 0.0f, 0},
};

TEST(AnimatorEvents, FireOncePerLoopAtTheirTimeScaledByPlaybackSpeed) {
    for (const RateCase& c : rateCases) {
        TempAssets assets;
        assets.write("anim/swing.json", swingFile(c.fileSpeed));
        Runtime rt;
        rt.setTimeScale(c.timeScale);
        Unit u = makeUnit(rt, "swing");
        u.anim->speed = c.animatorSpeed;
        runFor(rt, 2.0);
        // Checked before the times, because a lost or doubled hit would shift the ones after it
        // against their due times. In the paused case the count is 0 and the loop below does not
        // run.
        ASSERT_EQ(static_cast<int>(u.hits->times.size()), c.hitsIn2s) << c.name;
        double rate = static_cast<double>(c.fileSpeed) * c.animatorSpeed;
        for (std::size_t i = 0; i < u.hits->times.size(); ++i) {
            // Hit i lies at 0.2 + 0.5 * i in clip time, and the rate shortens that: in "both" the
            // second hit is due at 0.7 / 2.5 = 0.28 s.
            double due = (0.2 + 0.5 * static_cast<double>(i)) / rate;
            // A hit may not come early and may be at most one frame late; 1e-4 absorbs the
            // rounding of summed float steps.
            EXPECT_GE(u.hits->times[i], due - 1e-4) << c.name << " hit " << i;
            EXPECT_LE(u.hits->times[i], due + kFrame + 1e-4) << c.name << " hit " << i;
        }
    }
}

TEST(AnimatorEvents, LongFramesStillFireEveryLoopPassed) {
    TempAssets assets;
    assets.write("anim/swing.json", swingFile(1.0f));
    Runtime rt;
    Unit u = makeUnit(rt, "swing");
    rt.frame(1.3f);  // one step over two and a half loops: hits at 0.2, 0.7 and 1.2
    EXPECT_EQ(u.hits->times.size(), 3u);
    // Moves playback from 1.3 s to 1.35 s, while the next hit is due at 1.7 s. Hits of the long
    // frame that were delivered again would raise the count here.
    rt.frame(0.05f);
    EXPECT_EQ(u.hits->times.size(), 3u);
}

TEST(AnimatorEvents, ClipThatDoesNotLoopFiresOnceAndMovesOn) {
    TempAssets assets;
    assets.write("anim/shot.json", R"({"default": "fire", "states": [
        {"name": "fire", "length": 0.3, "loop": false, "next": "rest",
         "events": [{"time": 0.3, "function": "strike", "int": 7}]},
        {"name": "rest", "length": 1}]})");
    Runtime rt;
    Unit u = makeUnit(rt, "shot");
    // Plays 13 frames, 0.26 s, which stops just short of the event and the clip's end at 0.3 s.
    runFor(rt, 0.25);
    EXPECT_EQ(u.anim->currentState(), "fire");
    EXPECT_TRUE(u.hits->amounts.empty());
    // Crosses the end of "fire", where the event and the switch to "rest" fall together: the event
    // has to be delivered before the state is left, and just once.
    runFor(rt, 1.0);
    EXPECT_EQ(u.hits->amounts,
              std::vector<int>{7});  // the event at the very end, with its argument
    EXPECT_EQ(u.anim->currentState(), "rest");
}

// Every kind's file: the triggers the game sets reach the right states, and the attack loop
// keeps its period while the unit re-sets "attack" at each target check.
const char* const kinds[] = {"blademan", "pistolman", "bombman", "gunman", "sawman",   "zombie1",
                             "faster",   "wolf",      "thrower", "ghost",  "exploder", "gaint"};

TEST(AnimatorKinds, FilesLoadAndKeepAttackPeriodAndHitInsideTheClip) {
    for (const char* kind : kinds) {
        // Clears errors left by the previous kind, so the count below belongs to this file.
        log::resetCounts();
        Runtime rt;
        auto c = rt.system<AnimationLibrary>().get(kind);
        EXPECT_EQ(log::errorCount(), 0) << kind;
        int attack = c->stateIndex("attack");
        // Ends the test on a negative index, since the value is used to index the states below.
        ASSERT_GE(attack, 0) << kind;
        EXPECT_GE(c->stateIndex("walk"), 0) << kind;
        EXPECT_GE(c->stateIndex("idle"), 0) << kind;
        const AnimState& s = c->states[attack];
        // Speed shortens the clip: a length of 0.9 s at speed 1.5 lasts 0.6 s of game time.
        float period = s.length / c->speed;
        EXPECT_TRUE(s.loop) << kind;
        EXPECT_GE(period, 0.5f) << kind;
        EXPECT_LE(period, 1.0f) << kind;
        int hits = 0;
        // One attackTrigger strictly between the clip's ends gives one hit per loop. Other events
        // in the clip are allowed and skipped.
        for (const AnimEvent& e : s.events) {
            if (e.function != "attackTrigger") continue;
            ++hits;
            EXPECT_GT(e.time, 0.0f) << kind;
            EXPECT_LT(e.time, s.length) << kind;
        }
        EXPECT_EQ(hits, 1) << kind;
    }
    log::resetCounts();
}

TEST(AnimatorKinds, TriggersSwitchStateWithoutRestartingTheAttack) {
    for (const char* kind : kinds) {
        Runtime rt;
        Unit u = makeUnit(rt, kind);
        rt.frame(kFrame);
        EXPECT_EQ(u.anim->currentState(), "idle") << kind;
        // Kinds with "man" in their name walk on the trigger "walk" and also use the integer
        // "state"; the others, such as zombie1 or wolf, walk on "run". Both ways end in the state
        // called "walk".
        const bool hero = std::string(kind).find("man") != std::string::npos;
        u.anim->setTrigger(hero ? "walk" : "run");
        rt.frame(kFrame);
        EXPECT_EQ(u.anim->currentState(), "walk") << kind;
        u.anim->setTrigger("attack");
        rt.frame(kFrame);
        ASSERT_EQ(u.anim->currentState(), "attack") << kind;
        const AnimController& c = u.anim->data();
        float period = c.states[c.stateIndex("attack")].length / c.speed;
        // Six periods of fighting, with "attack" set again every 0.2 s as the units do.
        for (int check = 0; check < static_cast<int>(period * 6 / 0.2f); ++check) {
            // The trigger comes every 0.2 s, sooner than the shortest period of 0.5 s allowed
            // above. If it restarted the clip, hits would go missing or come at the wrong distance
            // from each other.
            u.anim->setTrigger("attack");
            // For these units 0 goes with fighting and 1 with walking, so the integer must agree
            // with the trigger.
            if (hero) u.anim->setInteger("state", 0);
            runFor(rt, 0.2);
        }
        // Cutting the number of checks to an integer loses less than 0.2 s of the six periods.
        // With a period of at least 0.5 s, five whole loops still fit.
        ASSERT_GE(u.hits->times.size(), 5u) << kind;
        for (std::size_t i = 1; i < u.hits->times.size(); ++i)
            EXPECT_NEAR(u.hits->times[i] - u.hits->times[i - 1], period, kFrame + 1e-4) << kind;
        u.anim->setTrigger(hero ? "walk" : "run");
        if (hero) u.anim->setInteger("state", 1);
        rt.frame(kFrame);
        EXPECT_EQ(u.anim->currentState(), "walk") << kind;
    }
}

TEST(AnimatorParameters, IntegerConditionsAndStaleTriggers) {
    Runtime rt;
    Unit u = makeUnit(rt, "blademan");
    EXPECT_EQ(u.anim->getInteger("state"), 1);  // starting values from the file
    // Parameter names are case-sensitive: "state" starts at 1 while "State" is a separate
    // parameter at 0.
    EXPECT_EQ(u.anim->getInteger("State"), 0);
    u.anim->setInteger("State", 1);  // the unit's walk(): idle → walk
    rt.frame(kFrame);
    EXPECT_EQ(u.anim->currentState(), "walk");
    u.anim->setInteger("state", 0);  // fighting, without a trigger
    rt.frame(kFrame);
    EXPECT_EQ(u.anim->currentState(), "attack");
    // "attack" set while attacking is consumed, so it cannot fire later out of turn.
    u.anim->setTrigger("attack");
    // This frame uses up the trigger while the attack is already playing.
    rt.frame(kFrame);
    u.anim->setInteger("state", 1);
    rt.frame(kFrame);
    EXPECT_EQ(u.anim->currentState(), "walk");
    // One more frame in "walk": a trigger still waiting from the attack would switch the unit back
    // here.
    rt.frame(kFrame);
    EXPECT_EQ(u.anim->currentState(), "walk");
    EXPECT_EQ(u.anim->getInteger("unknown"), 0);
}

TEST(AnimatorLifecycle, CloneAndReEnableStartFromTheDefaultState) {
    Runtime rt;
    Unit u = makeUnit(rt, "zombie1");
    u.anim->speed = 1.05f;
    u.anim->setTrigger("attack");
    rt.frame(kFrame);
    ASSERT_EQ(u.anim->currentState(), "attack");
    GameObject* copy = rt.instantiate(*u.body, {1, 0, 0});
    auto* copied = copy->getComponent<Animator>();
    // The source was in "attack" when it was copied, yet the copy is in "idle" before its first
    // frame: the playback position is not carried over.
    EXPECT_EQ(copied->currentState(), "idle");
    EXPECT_FLOAT_EQ(copied->speed, 1.05f);  // fields are copied
    // No frame runs between switching off and on, so the return to "idle" comes from the switching
    // itself and not from a transition.
    u.body->setActive(false);
    u.body->setActive(true);
    EXPECT_EQ(u.anim->currentState(), "idle");
}

TEST(AnimatorPose, FollowsTheKeysAndFrames) {
    TempAssets assets;
    // The file gives neither a default nor a loop setting: its one state plays and wraps around
    // after 1 s.
    assets.write("anim/bob.json", R"({"states": [{"name": "walk", "length": 1, "frames": 4,
        "keys": [{"time": 0, "y": 0}, {"time": 0.5, "y": 1, "angle": 10}]}]})");
    Runtime rt;
    Unit u = makeUnit(rt, "bob");
    // Plays 0.26 s: y is 0.26 / 0.5 = 0.52 and the angle 5.2, inside the tolerances, and 0.26 * 4
    // frames = 1.04 gives frame 1.
    runFor(rt, 0.25);
    Pose p = u.anim->pose();
    EXPECT_NEAR(p.offset.y, 0.5f, 0.04f);
    EXPECT_NEAR(p.angle, 5.0f, 0.4f);
    EXPECT_EQ(p.frame, 1);
    runFor(rt, 0.5);  // at 0.75 the loop blends the last key back towards the first
    p = u.anim->pose();
    EXPECT_NEAR(p.offset.y, 0.5f, 0.04f);
    EXPECT_EQ(p.frame, 3);
}

TEST(AnimatorFiles, MalformedOrMissingFileIsReportedOnceAndTheDefaultClipPlays) {
    // Here field is the place in the file that the error message must name, such as
    // states[0].length.
    struct FileCase {
        const char* kind;
        const char* text;  // nullptr: no file at all
        const char* field;
    };
    const FileCase cases[] = {
        {"wolf", R"({"states": [{"name": "attack", "length": -1}]})", "states[0].length"},
        {"ghost",
         R"({"states": [{"name": "walk", "length": 1}], "transitions": [{"from": "*", "to": "fly", "trigger": "run"}]})",
         "transitions[0].to"},
        {"gaint", "{\"states\": [", ""},
        {"thrower", nullptr, ""},
    };
    for (const FileCase& c : cases) {
        TempAssets assets;
        // Both branches give the full path the error must mention, but without text nothing is
        // written, so the file is missing.
        std::string path = c.text ? assets.write(std::string("anim/") + c.kind + ".json", c.text)
                                  : assets.path(std::string("anim/") + c.kind + ".json");
        log::resetCounts();
        Runtime rt;
        testing::internal::CaptureStderr();
        Unit a = makeUnit(rt, c.kind);
        // A second unit of the same kind asks for the same file again; the error count must still
        // be 1.
        Unit b = makeUnit(rt, c.kind);
        rt.frame(kFrame);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log::errorCount(), 1) << c.kind;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(err.find(c.field), std::string::npos) << err;
        // The default clips: the unit still walks and hits.
        a.anim->setTrigger("attack");
        // The two units take different triggers, so one run covers both attacking and walking on
        // the default clips.
        b.anim->setTrigger("run");
        runFor(rt, 1.0);
        EXPECT_EQ(a.anim->currentState(), "attack") << c.kind;
        EXPECT_EQ(b.anim->currentState(), "walk") << c.kind;
        EXPECT_GE(a.hits->times.size(), 1u) << c.kind;
    }
    log::resetCounts();
}

}  // namespace
}  // namespace hg
