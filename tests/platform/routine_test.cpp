#include <gtest/gtest.h>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"

namespace hg {
namespace {

// Counts ticks of a routine that waits a fixed time between them.
class Ticker : public Cloneable<Ticker, Behaviour> {
public:
    double period = 1.0;
    int ticks = 0;
    int frames = 0;
    void start() override { startRoutine("tick", tick()); }
    Routine tick() {
        for (;;) {
            co_await wait(period);
            ++ticks;
        }
    }
    Routine everyFrame() {
        for (;;) {
            ++frames;
            co_await nextFrame();
        }
    }
};

void runSeconds(Runtime& rt, double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) rt.frame(1.0f / 60);
}

TEST(Routines, WaitsFollowGameTimeAndStopAtScaleZero) {
    Runtime rt;
    auto* t = rt.createObject("clock")->addComponent<Ticker>();
    rt.frame();  // the routine starts here, at 1/60 s
    runSeconds(rt, 3.0);
    EXPECT_EQ(t->ticks, 3);
    rt.setTimeScale(0);
    runSeconds(rt, 5.0);
    EXPECT_EQ(t->ticks, 3);
    rt.setTimeScale(2);
    runSeconds(rt, 1.0);
    EXPECT_EQ(t->ticks, 5);
}

TEST(Routines, StopByNameAndWithTheirObject) {
    Runtime rt;
    GameObject* o = rt.createObject("clock");
    auto* t = o->addComponent<Ticker>();
    rt.frame();
    runSeconds(rt, 1.0);
    ASSERT_EQ(t->ticks, 1);
    t->stopRoutine("tick");
    runSeconds(rt, 2.0);
    EXPECT_EQ(t->ticks, 1);

    t->startRoutine("frames", t->everyFrame());
    EXPECT_EQ(t->frames, 1);  // ran at once up to its first wait
    rt.frame();
    EXPECT_EQ(t->frames, 2);
    o->setActive(false);  // deactivation ends the object's routines
    rt.frame();
    o->setActive(true);
    rt.frame();
    EXPECT_EQ(t->frames, 2);
    EXPECT_FALSE(t->isRoutineRunning("frames"));

    t->startRoutine("frames", t->everyFrame());
    rt.destroy(o);
    rt.frame();
    EXPECT_EQ(rt.routines().size(), 0u);
}

// Starts a routine from inside a physics step that waits for the next frame.
class StepWaiter : public Cloneable<StepWaiter, Behaviour> {
public:
    std::int64_t resumedInFrame = -1;
    void fixedUpdate() override {
        if (!isRoutineRunning("w") && resumedInFrame < 0) startRoutine("w", waitAFrame());
    }
    Routine waitAFrame() {
        co_await nextFrame();
        resumedInFrame = Time::frameCount();
    }
};

TEST(Routines, AWaitForTheNextFrameBegunInAStepEndsInTheNextFrame) {
    Runtime rt;
    auto* w = rt.createObject("w")->addComponent<StepWaiter>();
    rt.frame(0.02f);  // frame 0: its step starts the routine
    EXPECT_EQ(w->resumedInFrame, -1);
    rt.frame(0.0f);
    EXPECT_EQ(w->resumedInFrame, 1);
}

}  // namespace
}  // namespace hg
