#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/probe.hpp"
#include "platform/runtime.hpp"

// A hook that reparents an object while the runtime walks a parent's children (waking a new
// tree, activating a parent) must neither skip nor repeat a sibling.
namespace hg {
namespace {
using test::Probe;
using Journal = std::vector<std::string>;

// In its awake, moves its sibling `who` under the sibling `under` (empty: to the scene's root).
class Mover : public Cloneable<Mover, Behaviour> {
public:
    std::string who;
    std::string under;
    void awake() override {
        GameObject* family = gameObject()->parent();
        if (who.empty() || !family) return;
        GameObject* moved = family->child(who);
        GameObject* to = under.empty() ? nullptr : family->child(under);
        if (moved) moved->setParent(to);
    }
};

struct Move {
    const char* name;
    const char* mover;  // the child whose awake moves
    const char* who;
    const char* under;
};

const Move moves[] = {
    {"an earlier sibling to the root", "b", "a", ""},
    {"itself to the root", "b", "b", ""},
    {"a later sibling to the root", "b", "c", ""},
    {"itself under a later sibling", "a", "a", "c"},
};

// "family" with the children a, b and c, each with a probe; the mover's fields are set last.
GameObject* buildFamily(Runtime& rt, Journal* j, const Move& m, GameObject* parent = nullptr) {
    GameObject* family = rt.createObject("family", parent);
    std::vector<Mover*> movers;
    for (const char* name : {"a", "b", "c"}) {
        GameObject* child = rt.createObject(name, family);
        auto* p = child->addComponent<Probe>();
        p->label = name;
        p->journal = j;
        if (std::string(name) == m.mover) movers.push_back(child->addComponent<Mover>());
    }
    movers.front()->who = m.who;
    movers.front()->under = m.under;
    return family;
}

// Each child woke once and is live now.
void expectEveryChildAwakeOnce(const Journal& j, const std::string& context) {
    for (const std::string name : {"a", "b", "c"}) {
        auto count = [&](const char* hook) {
            return std::count(j.begin(), j.end(), name + ":" + hook);
        };
        EXPECT_EQ(count("awake"), 1) << context << ": " << name;
        EXPECT_EQ(count("onEnable") - count("onDisable"), 1) << context << ": " << name;
    }
}

TEST(HierarchyWalk, ActivatingAParentReachesEveryChildWhenOneIsMoved) {
    for (const Move& m : moves) {
        Journal j;
        Runtime rt;
        GameObject* holder = rt.createObject("holder");
        holder->setActive(false);
        buildFamily(rt, &j, m, holder);
        holder->setActive(true);
        expectEveryChildAwakeOnce(j, m.name);
    }
}

TEST(HierarchyWalk, LoadingASceneWakesEveryChildWhenOneIsMoved) {
    for (const Move& m : moves) {
        Journal j;
        Runtime rt;
        rt.registerScene("s", [&](Runtime& r) { buildFamily(r, &j, m); });
        rt.loadSceneNow("s");
        expectEveryChildAwakeOnce(j, m.name);
    }
}

TEST(HierarchyWalk, CloningWakesEveryChildWhenOneIsMoved) {
    for (const Move& m : moves) {
        Journal j;
        Runtime rt;
        // The template wakes before it has a journal and before its mover knows what to move.
        Move still = m;
        still.who = "";
        GameObject* tmpl = buildFamily(rt, nullptr, still);
        for (const char* name : {"a", "b", "c"})
            tmpl->child(name)->getComponent<Probe>()->journal = &j;
        tmpl->child(m.mover)->getComponent<Mover>()->who = m.who;
        tmpl->child(m.mover)->getComponent<Mover>()->under = m.under;
        rt.instantiate(*tmpl, {1, 0, 0});
        expectEveryChildAwakeOnce(j, m.name);
    }
}

}  // namespace
}  // namespace hg
