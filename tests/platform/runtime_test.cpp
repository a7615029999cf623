#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/probe.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"

namespace hg {
namespace {
using test::Probe;
using Journal = std::vector<std::string>;

Probe* addProbe(GameObject* o, Journal& j, const std::string& label) {
    auto* p = o->addComponent<Probe>();
    p->journal = &j;
    p->label = label;
    return p;
}

TEST(RuntimeHooks, OrderFromCreationToFirstFrame) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    rt.registerScene("s", [&](Runtime& r) { addProbe(r.createObject("a"), j, "a"); });
    rt.loadSceneNow("s");
    rt.frame(1.0f / 60);  // less than one physics step: no fixedUpdate yet
    Journal expected = {"a:awake", "a:onEnable", "a:start", "a:update", "a:lateUpdate"};
    EXPECT_EQ(j, expected);
}

TEST(RuntimeHooks, StartWaitsUntilEnabledAndDisabledGetsNoSteps) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    GameObject* o = rt.createObject("a");
    auto* p = o->addComponent<Probe>();
    p->setEnabled(false);
    p->journal = &j;
    p->label = "a";
    for (int i = 0; i < 10; ++i) rt.frame();
    EXPECT_TRUE(j.empty());  // awake ran before the journal was attached
    p->setEnabled(true);
    rt.frame();
    EXPECT_EQ(p->count("onEnable"), 1);
    EXPECT_EQ(p->count("start"), 1);
    EXPECT_EQ(p->count("update"), 1);
    p->setEnabled(false);
    rt.frame();
    EXPECT_EQ(p->count("update"), 1);
    EXPECT_EQ(p->count("onDisable"), 1);
}

TEST(RuntimeHooks, InactiveParentHidesChildUntilActivated) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    GameObject* parent = rt.createObject("parent");
    parent->setActive(false);
    GameObject* child = rt.createObject("child", parent);
    Probe* p = addProbe(child, j, "c");
    rt.frame();
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    rt.frame();
    EXPECT_EQ(p->count("awake"), 1);
    EXPECT_EQ(p->count("start"), 1);
}

TEST(RuntimeFind, SeesActiveObjectsOnlyChildSeesInactive) {
    Runtime rt;
    GameObject* a = rt.createObject("panel");
    GameObject* hidden = rt.createObject("btnYes", a);
    hidden->setActive(false);
    hidden->setTag("Player");
    EXPECT_EQ(GameObject::find("panel"), a);
    EXPECT_EQ(GameObject::find("btnYes"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Player"), nullptr);
    EXPECT_EQ(a->child("btnYes"), hidden);
    GameObject* deep = rt.createObject("label", hidden);
    EXPECT_EQ(a->transform.find("btnYes/label"), deep);
    hidden->setActive(true);
    EXPECT_EQ(GameObject::find("btnYes"), hidden);
    EXPECT_EQ(GameObject::findObjectsWithTag("Player").size(), 1u);
}

TEST(RuntimeMessages, RequiredWithoutHandlerIsCountedOptionalIsDropped) {
    Runtime rt;
    log::resetCounts();
    GameObject* o = rt.createObject("plain");
    o->sendMessage("startMove", {}, Receiver::Optional);
    EXPECT_EQ(log::errorCount(), 0);
    o->sendMessage("startMove");
    EXPECT_EQ(log::errorCount(), 1);
    log::resetCounts();
}

TEST(RuntimeMessages, EveryHandlerInComponentOrderWithItsArgument) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    GameObject* o = rt.createObject("unit");
    addProbe(o, j, "first");
    addProbe(o, j, "second");
    j.clear();
    o->sendMessage("hurt", 7);
    o->sendMessage("say", std::string("hi"));
    Journal expected = {"first:hurt 7", "second:hurt 7", "first:say hi", "second:say hi"};
    EXPECT_EQ(j, expected);
    log::resetCounts();
    o->sendMessage("hurt", std::string("wrong kind"));
    EXPECT_EQ(log::errorCount(), 2);  // one per handler that cannot take it
    log::resetCounts();
}

TEST(RuntimeClone, CopiesFieldsChildrenAndNamesTheClone) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    GameObject* tmpl = rt.createObject("blademan");
    tmpl->setTag("Player");
    Probe* p = addProbe(tmpl, j, "t");
    p->value = 42;
    rt.createObject("body", tmpl)->transform.setLocalPosition({0, 0.5f, 0});
    GameObject* clone = rt.instantiate(*tmpl, {3, 0, 0});
    EXPECT_EQ(clone->name(), "blademan (Clone)");
    EXPECT_EQ(clone->tag(), "Player");
    EXPECT_EQ(clone->getComponent<Probe>()->value, 42);
    EXPECT_NE(clone->getComponent<Probe>(), p);
    ASSERT_NE(clone->child("body"), nullptr);
    EXPECT_FLOAT_EQ(clone->child("body")->transform.position().x, 3.0f);
    EXPECT_FLOAT_EQ(clone->child("body")->transform.position().y, 0.5f);
    // The clone shares the journal and awakes on its own (the template awoke before it had one).
    EXPECT_EQ(clone->getComponent<Probe>()->count("awake"), 1);
}

// Destroys another object from inside a message, then keeps using it.
class Killer : public Cloneable<Killer, Behaviour> {
public:
    GameObject* victim = nullptr;
    bool victimStillReadable = false;
    void kill() {
        destroy(victim);
        victimStillReadable = victim->name() == "victim";  // must not be freed yet
    }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"kill", &Killer::kill}};
        return table;
    }
};

// A message name looked up once reaches the same handlers as its text, with the same errors.
TEST(RuntimeMessages, NameLookedUpOnceReachesWhatItsTextReaches) {
    const MessageName hurt("hurt"), say("say"), unknown("no such message");
    EXPECT_EQ(hurt.id(), MessageName("hurt").id());
    EXPECT_NE(hurt.id(), say.id());
    EXPECT_EQ(say.text(), "say");
    Journal byText, byName;
    for (Journal* result : {&byText, &byName}) {
        Journal journal;  // outlives the runtime, whose teardown still writes to it
        Runtime rt;
        GameObject* o = rt.createObject("unit");
        addProbe(o, journal, "first");
        o->addComponent<Killer>();  // answers other messages only
        addProbe(o, journal, "second");
        journal.clear();
        log::resetCounts();
        if (result == &byText) {
            o->sendMessage("hurt", 7);
            o->sendMessage("say", std::string("hi"));
            o->sendMessage("hurt", std::string("wrong kind"));
            o->sendMessage("no such message");
        } else {
            o->sendMessage(hurt, 7);
            o->sendMessage(say, std::string("hi"));
            o->sendMessage(hurt, std::string("wrong kind"));
            o->sendMessage(unknown);
        }
        journal.push_back("errors " + std::to_string(log::errorCount()));
        log::resetCounts();
        *result = journal;
    }
    Journal expected = {"first:hurt 7", "second:hurt 7", "first:say hi", "second:say hi",
                        "errors 3"};
    EXPECT_EQ(byText, expected);
    EXPECT_EQ(byName, expected);
}

// A derived class's table finds its own handler on a clash and the base's otherwise, by name
// as by text.
TEST(RuntimeMessages, DerivedTableFindsTheSameHandlerByNameAndByText) {
    static const MessageTable base = {{"ping", &test::Probe::ping}, {"hurt", &test::Probe::hurt}};
    static const MessageTable derived(base,
                                      {{"hurt", &test::Probe::hurt}, {"say", &test::Probe::say}});
    for (const char* text : {"ping", "hurt", "say", "missing"}) {
        const MessageName name(text);
        EXPECT_EQ(derived.find(name), derived.find(std::string(text))) << text;
        EXPECT_EQ(base.find(name), base.find(std::string(text))) << text;
    }
    EXPECT_NE(derived.find(MessageName("hurt")), nullptr);
    EXPECT_EQ(base.find(MessageName("say")), nullptr);
}

// Handlers of "wipe": one loads another scene at once, which frees every object of this one
// (its own too); one passes the message on to another object; one notes that it ran.
class Wiper : public Cloneable<Wiper, Behaviour> {
public:
    void wipe() { Runtime::current().loadSceneNow("after"); }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"wipe", &Wiper::wipe}};
        return table;
    }
};

class Relay : public Cloneable<Relay, Behaviour> {
public:
    GameObject* next = nullptr;
    void wipe() { next->sendMessage(MessageName("wipe")); }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"wipe", &Relay::wipe}};
        return table;
    }
};

class WipeWitness : public Cloneable<WipeWitness, Behaviour> {
public:
    Journal* journal = nullptr;
    void wipe() { journal->push_back(gameObject()->name() + " heard"); }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"wipe", &WipeWitness::wipe}};
        return table;
    }
};

// A handler that frees the object ends that object's message, and every message under way to
// it further out, before any later handler runs on the freed object.
TEST(RuntimeMessages, AHandlerThatFreesItsObjectEndsTheMessagesToIt) {
    for (bool byName : {false, true}) {
        Journal j;
        Runtime rt;
        rt.registerScene("full", [&](Runtime& r) {
            GameObject* first = r.createObject("first");
            GameObject* second = r.createObject("second");
            first->addComponent<WipeWitness>()->journal = &j;
            first->addComponent<Relay>()->next = second;
            first->addComponent<WipeWitness>()->journal = &j;
            second->addComponent<Wiper>();
            second->addComponent<WipeWitness>()->journal = &j;
        });
        // Its objects may take the storage of the freed ones: a message that read on would
        // reach their handlers.
        rt.registerScene("after", [&](Runtime& r) {
            for (const char* name : {"newcomer", "latecomer"}) {
                GameObject* o = r.createObject(name);
                for (int i = 0; i < 3; ++i) o->addComponent<WipeWitness>()->journal = &j;
            }
        });
        rt.loadSceneNow("full");
        GameObject* first = GameObject::find("first");
        ASSERT_NE(first, nullptr);
        if (byName)
            first->sendMessage(MessageName("wipe"));
        else
            first->sendMessage("wipe");
        EXPECT_EQ(j, Journal{"first heard"}) << (byName ? "by name" : "by text");
        EXPECT_EQ(GameObject::find("first"), nullptr);
        EXPECT_EQ(GameObject::find("second"), nullptr);
    }
}

TEST(RuntimeDestroy, DuringMessageFreesNothingUntilFrameEnd) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    GameObject* victim = rt.createObject("victim");
    addProbe(victim, j, "v");
    auto* k = rt.createObject("killer")->addComponent<Killer>();
    k->victim = victim;
    Handle<GameObject> h(victim);
    k->gameObject()->sendMessage("kill");
    EXPECT_TRUE(k->victimStillReadable);
    EXPECT_TRUE(h);
    rt.frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(GameObject::find("victim"), nullptr);
    EXPECT_EQ(std::count(j.begin(), j.end(), "v:onDestroy"), 1);
}

// Destroys every object it meets while the runtime walks the update list.
class Reaper : public Cloneable<Reaper, Behaviour> {
public:
    void update() override { destroy(gameObject()); }
};

TEST(RuntimeDestroy, DuringIterationAndWithDelay) {
    Runtime rt;
    std::vector<Handle<GameObject>> handles;
    for (int i = 0; i < 20; ++i) {
        GameObject* o = rt.createObject("r");
        o->addComponent<Reaper>();
        handles.emplace_back(o);
    }
    rt.frame();
    for (auto& h : handles) EXPECT_FALSE(h);

    // After that much game time: at the end of the physics step that reaches it.
    GameObject* late = rt.createObject("late");
    Handle<GameObject> lh(late);
    rt.destroy(late, 0.5f);
    for (int i = 0; i < 24; ++i) rt.frame(0.02f);
    EXPECT_TRUE(lh);
    rt.frame(0.02f);
    EXPECT_FALSE(lh);
}

// Delayed removals that come due together go in the order they were asked for, whatever their
// delays; one whose object went earlier is dropped, and one not yet due waits.
TEST(RuntimeDestroy, DelayedRemovalsDueTogetherGoInTheOrderAsked) {
    Journal j;  // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    struct Ask {
        const char* label;
        float delay;
    };
    const Ask asks[] = {{"a", 0.015f}, {"b", 0.005f}, {"c", 0.01f}, {"d", 0.005f}, {"e", 0.5f}};
    std::vector<GameObject*> objects;
    for (const Ask& ask : asks) {
        objects.push_back(rt.createObject(ask.label));
        addProbe(objects.back(), j, ask.label);
    }
    rt.frame(0.0f);
    for (std::size_t i = 0; i < objects.size(); ++i) rt.destroy(objects[i], asks[i].delay);
    rt.destroy(objects[2]);  // c goes now; its delayed removal finds nothing
    rt.frame(0.0f);
    j.clear();
    rt.frame(0.02f);  // one step: a, b and d are all due at its end
    auto destroyed = [&]() {
        Journal out;
        for (const std::string& line : j) {
            if (line.size() > 10 && line.substr(line.size() - 10) == ":onDestroy")
                out.push_back(line);
        }
        return out;
    };
    Journal expected = {"a:onDestroy", "b:onDestroy", "d:onDestroy"};
    EXPECT_EQ(destroyed(), expected);
    j.clear();
    for (int i = 0; i < 30; ++i) rt.frame(0.02f);
    expected = {"e:onDestroy"};
    EXPECT_EQ(destroyed(), expected);
}

// Destroyed on one step, an object takes part in none of the frame's later steps; so a frame of
// several steps (a fast game) sees what frames of one step each see.
class StepCounter : public Cloneable<StepCounter, Behaviour> {
public:
    int* steps = nullptr;
    int dieOnStep = 0;
    void fixedUpdate() override {
        if (++*steps == dieOnStep) destroy(gameObject());
    }
};

// The roots keep their order through removals in any order, moves under a parent and back
// (a root again goes last), clones and moves to the persistent scene.
TEST(RuntimeDestroy, RootsKeepTheirOrderThroughRemovalsAndMoves) {
    Runtime rt;
    std::vector<GameObject*> model;  // the active scene's roots as they should stand
    for (int i = 0; i < 60; ++i) model.push_back(rt.createObject("r" + std::to_string(i)));
    std::uint32_t seed = 7;
    auto next = [&](std::size_t n) { return (seed = seed * 1103515245u + 12345u) % n; };
    for (int round = 0; round < 200; ++round) {
        GameObject* o = model[next(model.size())];
        switch (next(4)) {
            case 0:  // removed at the end of the frame
                rt.destroy(o);
                rt.frame(0.0f);
                model.erase(std::find(model.begin(), model.end(), o));
                break;
            case 1: {  // under another root, then a root again: it goes last
                GameObject* parent = model[next(model.size())];
                if (parent == o) break;
                o->setParent(parent);
                model.erase(std::find(model.begin(), model.end(), o));
                o->setParent(nullptr);
                model.push_back(o);
                break;
            }
            case 2:
                model.push_back(rt.instantiate(*o, {0, 0, 0}));
                break;
            default:
                if (model.size() < 30) break;
                rt.dontDestroyOnLoad(o);
                model.erase(std::find(model.begin(), model.end(), o));
                break;
        }
        ASSERT_EQ(rt.loadedScenes()[0]->rootCount(), model.size()) << round;
        for (std::size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(rt.loadedScenes()[0]->rootAt(i), model[i]) << round << " at " << i;
    }
}

TEST(RuntimeDestroy, OnAStepGoneBeforeTheNextStepOfTheFrame) {
    Runtime rt;
    int steps = 0;
    auto* c = rt.createObject("c")->addComponent<StepCounter>();
    c->steps = &steps;
    c->dieOnStep = 2;
    rt.frame(0.1f);  // five steps in one frame
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(rt.fixedStepCount(), 5);
    EXPECT_EQ(GameObject::find("c"), nullptr);
}

TEST(RuntimeTime, PhysicsStepsFollowTheTimeScale) {
    struct Case {
        float scale;
        std::int64_t steps;
    };
    for (Case c : {Case{1.0f, 50}, Case{2.0f, 100}, Case{0.0f, 0}, Case{0.5f, 25}}) {
        Runtime rt;
        rt.setTimeScale(c.scale);
        for (int i = 0; i < 60; ++i) rt.frame(1.0f / 60);
        EXPECT_EQ(rt.fixedStepCount(), c.steps) << "time scale " << c.scale;
        EXPECT_NEAR(rt.time(), c.scale, 1e-4);
    }
}

// Pauses the game on a given physics step, as a button pressed by the built-in player does.
class Pauser : public Cloneable<Pauser, Behaviour> {
public:
    int steps = 0;
    int pauseOnStep = 0;
    void fixedUpdate() override {
        if (++steps == pauseOnStep) Time::setTimeScale(0);
    }
};

TEST(RuntimeTime, APauseOnAStepEndsTheFramesStepsAndTheRestRunsOnResume) {
    Runtime rt;
    auto* p = rt.createObject("p")->addComponent<Pauser>();
    p->pauseOnStep = 2;
    rt.frame(0.1f);  // time for five steps
    EXPECT_EQ(rt.fixedStepCount(), 2);
    EXPECT_NEAR(rt.time(), 0.04, 1e-12);
    rt.frame(0.1f);
    EXPECT_EQ(rt.fixedStepCount(), 2) << "paused";
    rt.setTimeScale(1);
    rt.frame(0.0f);
    EXPECT_EQ(rt.fixedStepCount(), 5) << "the frame's other three steps";
}

// A dialog that pauses as it starts: in a frame of several steps it starts before the first one,
// and none of them runs, as in a frame without a step.
class PausesOnStart : public Cloneable<PausesOnStart, Behaviour> {
public:
    void start() override { Time::setTimeScale(0); }
};

TEST(RuntimeTime, AStartThatPausesComesBeforeTheFramesFirstStep) {
    Runtime rt;
    rt.setTimeScale(4);
    rt.createObject("dialog")->addComponent<PausesOnStart>();
    rt.frame(1.0f / 60);
    EXPECT_EQ(rt.fixedStepCount(), 0);
    EXPECT_EQ(rt.timeScale(), 0.0f);
}

TEST(RuntimeTime, StepsPerFrameCanBeCappedAndTheTimeBeyondIsDropped) {
    struct Case {
        int cap;
        std::int64_t stepsInTheLongFrame;
    };
    for (Case c : {Case{0, 25}, Case{8, 8}, Case{30, 25}}) {
        Runtime rt;
        rt.setMaxStepsPerFrame(c.cap);
        rt.setTimeScale(4);
        rt.frame(0.125f);  // 0.5 s of game time: 25 steps
        EXPECT_EQ(rt.fixedStepCount(), c.stepsInTheLongFrame) << "cap " << c.cap;
        rt.frame(0.005f);  // one more step's worth: nothing of the dropped time is left over
        EXPECT_EQ(rt.fixedStepCount(), c.stepsInTheLongFrame + 1) << "cap " << c.cap;
    }
}

// A step listener runs at the end of its step: after the step's routines, once what the step
// destroyed is gone, and before the next step of the same frame.
class Timeline : public Cloneable<Timeline, Behaviour> {
public:
    std::vector<std::string>* journal = nullptr;
    void start() override { startRoutine("r", stamp()); }
    void fixedUpdate() override {
        journal->push_back("fixed" + std::to_string(Runtime::current().fixedStepCount() + 1));
        if (Runtime::current().fixedStepCount() == 1) destroy(gameObject());
    }
    Routine stamp() {
        co_await wait(0.02);
        journal->push_back("routine" + std::to_string(Runtime::current().fixedStepCount()));
    }
};

TEST(RuntimeTime, StepListenersCloseEachStepInTheOrderAdded) {
    Journal j;
    Runtime rt;
    rt.createObject("t")->addComponent<Timeline>()->journal = &j;
    int first = rt.addStepListener([&] {
        j.push_back("a" + std::to_string(rt.fixedStepCount()) +
                    (GameObject::find("t") ? "+t" : ""));
    });
    rt.addStepListener([&] { j.push_back("b"); });
    rt.frame(0.04f);
    Journal expected = {"fixed1", "routine1", "a1+t", "b", "fixed2", "a2", "b"};
    EXPECT_EQ(j, expected);
    rt.removeStepListener(first);
    j.clear();
    rt.frame(0.02f);
    EXPECT_EQ(j, (Journal{"b"}));
}

}  // namespace
}  // namespace hg

namespace hg {
namespace {

TEST(RuntimeClone, CloneOfAStartedTemplateStartsItself) {
    std::vector<std::string> j;
    Runtime rt;
    GameObject* tmpl = rt.createObject("template");
    auto* p = tmpl->addComponent<test::Probe>();
    p->journal = &j;
    p->label = "t";
    rt.frame();
    ASSERT_EQ(p->count("start"), 1);
    GameObject* clone = rt.instantiate(*tmpl, {1, 0, 0});
    rt.frame();
    EXPECT_EQ(p->count("start"), 2);   // the clone's own start
    EXPECT_EQ(p->count("update"), 3);  // the template twice, the clone once
    rt.destroy(clone);
    rt.frame(0.02f);  // destroyed between frames: gone before the frame's physics step
    EXPECT_EQ(p->count("update"), 4);
    EXPECT_EQ(p->count("onDestroy"), 1);
    rt.frame();
    EXPECT_EQ(p->count("update"), 5);
}

}  // namespace
}  // namespace hg
