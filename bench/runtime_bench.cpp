#include <benchmark/benchmark.h>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace {

// A unit-like behaviour: moves every step and answers one message.
class Walker : public hg::Cloneable<Walker, hg::Behaviour> {
public:
    int hits = 0;
    void fixedUpdate() override { transform().localPosition.x += 0.005f; }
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

void BM_SendMessage(benchmark::State& state) {
    hg::Runtime rt;
    hg::GameObject* o = rt.createObject("unit");
    o->addComponent<Walker>();
    for (auto _ : state) o->sendMessage("hurt", 1);
}
BENCHMARK(BM_SendMessage);

}  // namespace
