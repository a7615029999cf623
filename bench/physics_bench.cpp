// Physics at battle density: 300 units per 16 units of lane (y 0..1, z 0), the lane growing in
// proportion for more units. Units are kinematic capsules moved along x every step (half of
// them each way); a gust trigger sweeps the lane and bombs fall through the units onto the
// ground, so the filtered pairs (unit/unit, unit/ground) are absent while the others are met.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "platform/physics/physics_world.hpp"

namespace {
using namespace hg;
using namespace hg::physics;

struct Lane {
    PhysicsWorld world;
    float length;
    std::vector<ObjectId> units;
    std::vector<Pose> poses;
    std::vector<float> speed;
    ObjectId gust;
    float gustX = 0;
    std::vector<std::pair<ObjectId, int>> bombs;  // with the step they leave at
    std::mt19937 rng{1};
    int stepCount = 0;

    explicit Lane(int n) : length(16.0f * static_cast<float>(n) / 300.0f) {
        ObjectId ground = world.createObject(nullptr, {{length / 2, -1, 0}, {}});
        ColliderDesc g;
        g.size = {length + 4, 2, 2};
        g.layer = Layer::Ground;
        world.addCollider(ground, g);
        ColliderDesc body;
        body.shape = ShapeKind::Capsule;
        body.radius = 0.25f;
        body.height = 1.0f;
        body.center = {0, 0.5f, 0};
        body.layer = Layer::Unit;
        BodyDesc kinematic;
        kinematic.isKinematic = true;
        std::uniform_real_distribution<float> ux(0, length), uy(0, 1);
        for (int i = 0; i < n; ++i) {
            Pose p{{ux(rng), uy(rng), 0}, {}};
            ObjectId id = world.createObject(nullptr, p);
            world.addCollider(id, body);
            world.setBody(id, kinematic);
            units.push_back(id);
            poses.push_back(p);
            speed.push_back(i % 2 ? 0.005f : -0.005f);
        }
        gust = world.createObject(nullptr, {{0, 1.5f, 0}, {}});
        ColliderDesc wind;
        wind.size = {0.5f, 3, 1};
        wind.isTrigger = true;
        wind.layer = Layer::Trigger;
        world.addCollider(gust, wind);
    }

    // What one physics step costs the runtime: poses pushed, effects spawned, the step itself.
    void step() {
        for (std::size_t i = 0; i < units.size(); ++i) {
            float& x = poses[i].position.x;
            x += speed[i];
            if (x > length) x -= length;
            if (x < 0) x += length;
            world.setPose(units[i], poses[i]);
        }
        gustX = gustX + 0.05f > length ? 0 : gustX + 0.05f;
        world.setPose(gust, {{gustX, 1.5f, 0}, {}});
        if (stepCount % 10 == 0) dropBomb();
        while (!bombs.empty() && bombs.front().second <= stepCount) {
            world.destroyObject(bombs.front().first);
            bombs.erase(bombs.begin());
        }
        world.step();
        ++stepCount;
    }

    void dropBomb() {
        std::uniform_real_distribution<float> ux(0, length);
        ObjectId bomb = world.createObject(nullptr, {{ux(rng), 3, 0}, {}});
        ColliderDesc shell;
        shell.shape = ShapeKind::Sphere;
        shell.radius = 0.1f;
        shell.layer = Layer::Missile;
        world.addCollider(bomb, shell);
        world.setBody(bomb, BodyDesc{});
        bombs.push_back({bomb, stepCount + 100});  // removed after 2 s, as thrown bombs are
    }
};

double percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
    return samples[i];
}

void BM_PhysicsStep(benchmark::State& state) {
    Lane lane(static_cast<int>(state.range(0)));
    for (int i = 0; i < 200; ++i) lane.step();  // warm up: bombs in flight, caches filled
    std::vector<double> micros;
    std::size_t contacts = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        lane.step();
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        contacts += lane.world.contacts().size();
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
    state.counters["entries_per_step"] =
        static_cast<double>(contacts) / static_cast<double>(micros.size());
    state.counters["touching_pairs"] = static_cast<double>(lane.world.touchingPairs());
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);

// 2000 overlap queries of radius 1.5, one around each unit, exact shape tests included.
void BM_OverlapSphereBatch(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Lane lane(n);
    for (int i = 0; i < 50; ++i) lane.step();
    std::vector<ColliderHit> hits;
    std::size_t total = 0, queries = 0;
    for (auto _ : state) {
        for (const Pose& p : lane.poses) {
            lane.world.overlapSphere(p.position + Vec3{0, 0.5f, 0}, 1.5f, hits);
            total += hits.size();
            benchmark::DoNotOptimize(hits.data());
        }
        queries += lane.poses.size();
    }
    state.counters["hits_per_query"] = static_cast<double>(total) / static_cast<double>(queries);
    state.counters["ns_per_query"] = benchmark::Counter(
        static_cast<double>(queries), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OverlapSphereBatch)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Rays along the lane from inside each unit (its own collider is ignored), 10 units long.
void BM_RaycastBatch(benchmark::State& state) {
    Lane lane(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) lane.step();
    std::size_t hitsFound = 0;
    for (auto _ : state) {
        RayHit hit;
        for (std::size_t i = 0; i < lane.poses.size(); ++i) {
            Vec3 dir{lane.speed[i] > 0 ? 1.0f : -1.0f, 0, 0};
            hitsFound +=
                lane.world.raycast(lane.poses[i].position + Vec3{0, 0.5f, 0}, dir, 10, hit);
        }
        benchmark::DoNotOptimize(hitsFound);
    }
}
BENCHMARK(BM_RaycastBatch)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
