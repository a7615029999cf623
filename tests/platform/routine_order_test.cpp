// The order in which due routines run: each on the physics step its wait ends on, in start order
// among those of one step whatever their wake-up times, and what a routine does to the others of
// its step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

std::vector<std::string> calls;

class Sleeper : public Cloneable<Sleeper, Behaviour> {
public:
    Routine once(std::string label, double seconds) {
        co_await wait(seconds);
        calls.push_back(label);
    }
    // Notes the physics step it woke on.
    Routine stamp(std::string label, double seconds) {
        co_await wait(seconds);
        calls.push_back(label + "@" + std::to_string(Runtime::current().fixedStepCount()));
    }
    Routine stopper(Sleeper* other, double seconds) {
        co_await wait(seconds);
        calls.push_back("stopper");
        other->stopRoutine("victim");
        other->startRoutine("late", other->once("late", 0.0));
    }
};

TEST(RoutineOrder, DueRoutinesOfOneStepRunInStartOrderNotWakeOrder) {
    calls.clear();
    Runtime rt;
    auto* s = rt.createObject("sleeper")->addComponent<Sleeper>();
    rt.frame(0.1f);                             // five steps: game time 0.1
    s->startRoutine("a", s->once("a", 0.039));  // wakes last, all three on the step to 0.14
    s->startRoutine("b", s->once("b", 0.021));  // wakes first
    s->startRoutine("c", s->once("c", 0.03));
    rt.frame(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

// Waits that end on different steps of one long frame each end on their own step, in the order
// of the steps; so a routine sees the same steps whatever the frame length.
TEST(RoutineOrder, EachWaitEndsOnTheStepItsTimeFallsDueOn) {
    for (float frame : {0.02f, 1.0f / 60, 0.5f}) {
        calls.clear();
        Runtime rt;
        auto* s = rt.createObject("sleeper")->addComponent<Sleeper>();
        s->startRoutine("a", s->stamp("a", 0.3));
        s->startRoutine("b", s->stamp("b", 0.1));
        s->startRoutine("c", s->stamp("c", 1.0));
        while (rt.time() < 1.5) rt.frame(frame);
        EXPECT_EQ(calls, (std::vector<std::string>{"b@5", "a@15", "c@50"})) << "frame " << frame;
    }
}

TEST(RoutineOrder, StoppedInTheStepDoesNotRunAndStartedWaitsForTheNext) {
    calls.clear();
    Runtime rt;
    auto* a = rt.createObject("a")->addComponent<Sleeper>();
    auto* b = rt.createObject("b")->addComponent<Sleeper>();
    rt.frame(0.1f);
    a->startRoutine("stopper", a->stopper(b, 0.1));
    b->startRoutine("victim", b->once("victim", 0.1));
    rt.frame(0.1f);  // up to the step at 0.2, where both are due
    EXPECT_EQ(calls, (std::vector<std::string>{"stopper"}));
    EXPECT_FALSE(b->isRoutineRunning("victim"));
    EXPECT_TRUE(b->isRoutineRunning("late"));
    rt.frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"stopper", "late"}));
    EXPECT_EQ(rt.routines().size(), 0u);
}

TEST(RoutineOrder, LongWaitsStoppedEarlyLeaveNothingBehind) {
    calls.clear();
    Runtime rt;
    auto* s = rt.createObject("sleeper")->addComponent<Sleeper>();
    rt.frame(0.1f);
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 10; ++i)
            s->startRoutine("long" + std::to_string(i), s->once("long", 1000.0));
        for (int i = 0; i < 10; ++i) s->stopRoutine("long" + std::to_string(i));
        rt.frame(0.1f);
    }
    s->startRoutine("short", s->once("short", 0.05));
    rt.frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"short"}));
    EXPECT_EQ(rt.routines().size(), 0u);
}

}  // namespace
}  // namespace hg
