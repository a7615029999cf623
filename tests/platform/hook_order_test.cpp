#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/probe.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {
using Journal = std::vector<std::string>;

// Notes its fixed steps, and on a chosen step switches other objects on or off.
class Switcher : public Cloneable<Switcher, Behaviour> {
public:
    Journal* journal = nullptr;
    std::string label;
    int step = 0;
    int switchOnStep = -1;
    std::vector<GameObject*> turnOn, turnOff;

    void fixedUpdate() override {
        journal->push_back(label);
        if (++step != switchOnStep) return;
        for (GameObject* o : turnOn) o->setActive(true);
        for (GameObject* o : turnOff) o->setActive(false);
    }
};

struct Field {
    Runtime rt;
    Journal journal;
    std::vector<GameObject*> objects;

    Switcher* add(const std::string& label, bool active = true) {
        GameObject* o = rt.createObject(label);
        o->setActive(active);
        auto* s = o->addComponent<Switcher>();
        s->journal = &journal;
        s->label = label;
        objects.push_back(o);
        return s;
    }
    Journal stepOnce() {
        journal.clear();
        rt.frame(0.02f);
        return journal;
    }
};

// Forty objects, most of them inactive, in one list: the live ones run in the order they were
// made, whatever lies between them, and runs of dozens of inactive entries are stepped over.
TEST(HookOrder, LiveBehavioursRunInCreationOrderAcrossInactiveRuns) {
    Field f;
    Journal expected;
    for (int i = 0; i < 40; ++i) {
        bool live = i == 0 || i == 9 || i == 10 || i == 31 || i == 39;
        std::string label = "u" + std::to_string(i);
        f.add(label, live);
        if (live) expected.push_back(label);
    }
    f.stepOnce();
    EXPECT_EQ(f.stepOnce(), expected);
}

// A behaviour switched on during a pass runs in that pass when it comes later in the list, and
// from the next pass when it came earlier; one switched off later in the list misses the pass.
TEST(HookOrder, SwitchingDuringAPassActsAsReadingEachEntryWhenReached) {
    Field f;
    Switcher* early = f.add("early", false);
    for (int i = 0; i < 12; ++i) f.add("idle" + std::to_string(i), false);
    Switcher* trigger = f.add("trigger");
    for (int i = 0; i < 12; ++i) f.add("gap" + std::to_string(i), false);
    Switcher* late = f.add("late", false);
    Switcher* doomed = f.add("doomed");
    trigger->switchOnStep = 2;
    trigger->turnOn = {early->gameObject(), late->gameObject()};
    trigger->turnOff = {doomed->gameObject()};
    EXPECT_EQ(f.stepOnce(), (Journal{"trigger", "doomed"}));
    EXPECT_EQ(f.stepOnce(), (Journal{"trigger", "late"}));
    EXPECT_EQ(f.stepOnce(), (Journal{"early", "trigger", "late"}));
}

// Removals and switching off leave gaps that the end of the frame closes; the order of what is
// left, and of what is made afterwards, stays that of creation.
TEST(HookOrder, ClosingGapsKeepsTheOrderOfWhatRemains) {
    Field f;
    for (int i = 0; i < 30; ++i) f.add("u" + std::to_string(i));
    f.stepOnce();
    Journal expected;
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 0) {
            f.rt.destroy(f.objects[static_cast<std::size_t>(i)]);
        } else if (i % 5 == 0) {
            f.objects[static_cast<std::size_t>(i)]->setActive(false);
        } else {
            expected.push_back("u" + std::to_string(i));
        }
    }
    f.stepOnce();  // the removals happen at its end
    f.add("after");
    f.objects[5]->setActive(true);
    expected.insert(expected.begin() + 3, "u5");  // u1 u2 u4 u5 ...
    expected.push_back("after");
    f.stepOnce();
    EXPECT_EQ(f.stepOnce(), expected);
}

}  // namespace
}  // namespace hg
