// One battle step with many live units: half heroes, half zombies, all detecting and fighting,
// at battle density (300 units per 16 units of lane, the lane growing with the count), and on
// one field of 16 units however many there are (the crowd case: each unit has ever more foes
// and allies in range). A step is one frame of 0.02 s: the physics step with every unit's
// move, then the animators (whose hit frames attack), the due detection routines, and the
// end-of-frame removals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "units/enemy_base.hpp"
#include "units/hero_base.hpp"
#include "units/unit_physics.hpp"
#include "units/unit_templates.hpp"

namespace {
using namespace hg;

constexpr float kDensity = 300.0f / 16.0f;  // units per unit of lane
constexpr float kLaneStart = -26.0f;        // zombies are removed left of -28
constexpr float kStep = 0.02f;

const char* const kHeroKinds[] = {"blademan", "pistolman", "bombman", "gunman", "sawman"};
// Every zombie kind but the exploder, whose blast removes it (the count must stay put).
const char* const kZombieKinds[] = {"zombie1", "faster", "wolf", "thrower", "ghost", "gaint"};

GameObject* placed(Runtime& rt, const std::string& name, const Vec3& at,
                   GameObject* parent = nullptr) {
    GameObject* o = rt.createObject(name, parent);
    o->transform.setLocalPosition(at);
    return o;
}

void buildField(Runtime& rt, float laneEnd) {
    physics::ColliderDesc ground;
    ground.center = {0, -0.5f, 0};
    ground.size = {400, 1, 4};
    ground.layer = physics::Layer::Ground;
    addCollider(placed(rt, "ground", {0, 0, 0}), ground);
    placed(rt, "enemy", {laneEnd + 50, 0, 0});  // heroes never reach it
    placed(rt, "DropItem", {0, 0, 0});
    placed(rt, "templates", {0, -50, 0});
    equipUnitTemplates(rt);
}

constexpr int kSpawnFrames = 30;  // arrivals spread over 0.6 s, as deployments and waves come

// Units that never die keep the count steady; their fights, hits and missiles are real.
void toughen(Runtime& rt) {
    for (const Scene* s : rt.loadedScenes()) {
        for (std::size_t i = 0; i < s->rootCount(); ++i) {
            GameObject* o = s->rootAt(i);
            if (auto* h = o->getComponent<HeroBase>()) h->hp = 1e9f;
            if (auto* z = o->getComponent<EnemyBase>()) z->hp = 1e9f;
        }
    }
}

void spawn(Runtime& rt, int count, float laneLength) {
    GameObject* templates = rt.find("templates");
    for (int i = 0; i < count; ++i) {
        bool hero = i % 2 == 0;
        const char* kind = hero ? kHeroKinds[(i / 2) % 5] : kZombieKinds[(i / 2) % 6];
        float x = kLaneStart + Random::range(0.0f, laneLength);
        GameObject* unit = rt.instantiate(*templates->child(kind), {x, 0, 0});
        unit->sendMessage("startMove", {}, Receiver::Optional);
        unit->setName(hero ? std::string("new_") + kind : kind);
        unit->setTag(hero ? "Player" : "enemy");
        // Detection routines run on their own phases, not all in one frame.
        if ((i + 1) % (count / kSpawnFrames) == 0) {
            rt.frame(kStep);  // the new ones start: kinds set their numbers
            toughen(rt);
        }
    }
    rt.frame(kStep);
    toughen(rt);
}

double percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1))];
}

void measureSteps(benchmark::State& state, int count, float laneLength) {
    log::setQuiet(true);
    GameManager::resetForTests();
    auto rt = std::make_unique<Runtime>();
    Random::seed(11);
    GameData::getInstance().init();
    buildField(*rt, kLaneStart + laneLength);
    rt->frame(kStep);
    spawn(*rt, count, laneLength);
    for (int i = 0; i < 100; ++i) rt->frame(kStep);  // two seconds: everyone has met someone
    std::vector<double> micros;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        rt->frame(kStep);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    state.counters["units"] = static_cast<double>(count);
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    rt.reset();
    GameManager::resetForTests();
}

void BM_BattleStep(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    measureSteps(state, count, static_cast<float>(count) / kDensity);
}
BENCHMARK(BM_BattleStep)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

constexpr float kFieldLength = 16.0f;

void BM_CrowdStep(benchmark::State& state) {
    measureSteps(state, static_cast<int>(state.range(0)), kFieldLength);
}
BENCHMARK(BM_CrowdStep)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
