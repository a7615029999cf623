#include <benchmark/benchmark.h>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace {

// A unit-like behaviour: moves every step and answers one message.
class Walker : public hg::Cloneable<Walker, hg::Behaviour> {
public:
    int hits = 0;
    void fixedUpdate() override {
        transform().setLocalPosition(transform().localPosition() + hg::Vec3{0.005f, 0, 0});
    }
    void hurt(int amount) { hits += amount; }
    const hg::MessageTable& messages() const override {
        static const hg::MessageTable table = {{"hurt", &Walker::hurt}};
        return table;
    }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    hg::Runtime rt;
    for (int i = 0; i < state.range(0); ++i) rt.createObject("unit")->addComponent<Walker>();
    for (auto _ : state) rt.frame();
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(300)->Arg(2000);

// Most behaviours on inactive objects (panels, waiting templates): the pass steps over them.
void BM_FrameMostlyInactive(benchmark::State& state) {
    hg::Runtime rt;
    for (int i = 0; i < state.range(0); ++i) {
        hg::GameObject* o = rt.createObject("unit");
        o->addComponent<Walker>();
        o->setActive(i % 10 == 0);
    }
    for (auto _ : state) rt.frame();
}
BENCHMARK(BM_FrameMostlyInactive)->Arg(2000);

// A clone of a unit-sized tree (a root and five children, each with a behaviour) made and
// removed every frame, as debris and missiles come and go all battle.
void BM_CloneAndRemove(benchmark::State& state) {
    hg::Runtime rt;
    hg::GameObject* original = rt.createObject("pieces");
    original->addComponent<Walker>();
    for (int i = 0; i < 5; ++i) rt.createObject("p", original)->addComponent<Walker>();
    for (auto _ : state) {
        hg::GameObject* clone = rt.instantiate(*original, {1, 0, 0});
        rt.destroy(clone);
        rt.frame();
    }
}
BENCHMARK(BM_CloneAndRemove);

void BM_SendMessage(benchmark::State& state) {
    hg::Runtime rt;
    hg::GameObject* o = rt.createObject("unit");
    o->addComponent<Walker>();
    for (auto _ : state) o->sendMessage("hurt", 1);
}
BENCHMARK(BM_SendMessage);

}  // namespace
