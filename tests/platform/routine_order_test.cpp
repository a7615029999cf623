// The order in which due routines run: start order, whatever their wake-up times, and what
// a routine does to the others of its frame.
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
    Routine stopper(Sleeper* other, double seconds) {
        co_await wait(seconds);
        calls.push_back("stopper");
        other->stopRoutine("victim");
        other->startRoutine("late", other->once("late", 0.0));
    }
};

TEST(RoutineOrder, DueRoutinesRunInStartOrderNotWakeOrder) {
    calls.clear();
    Runtime rt;
    auto* s = rt.createObject("sleeper")->addComponent<Sleeper>();
    rt.frame(0.1f);
    s->startRoutine("a", s->once("a", 0.3));  // wakes last
    s->startRoutine("b", s->once("b", 0.1));  // wakes first
    s->startRoutine("c", s->once("c", 0.2));
    rt.frame(0.5f);  // all three are due in this frame
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RoutineOrder, StoppedInTheFrameDoesNotRunAndStartedWaitsForTheNext) {
    calls.clear();
    Runtime rt;
    auto* a = rt.createObject("a")->addComponent<Sleeper>();
    auto* b = rt.createObject("b")->addComponent<Sleeper>();
    rt.frame(0.1f);
    a->startRoutine("stopper", a->stopper(b, 0.1));
    b->startRoutine("victim", b->once("victim", 0.1));
    rt.frame(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"stopper"}));
    EXPECT_FALSE(b->isRoutineRunning("victim"));
    EXPECT_TRUE(b->isRoutineRunning("late"));
    rt.frame(0.01f);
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
