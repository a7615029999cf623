#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/physics/collider_grid.hpp"

namespace hg::physics {
namespace {

// The index must answer exactly like a test of every collider, whatever mix of narrow, spanning
// and very wide colliders it holds and however they move or leave.
struct Brute {
    std::vector<WorldShape> shapes;
    std::vector<bool> present;
};

ColliderDesc randomDesc(std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<float> unit(0.05f, 0.6f), big(1.0f, 12.0f);
    ColliderDesc d;
    int k = kind(rng);
    if (k < 5) {  // units
        d.shape = ShapeKind::Capsule;
        d.radius = 0.25f;
        d.height = 1.0f;
        d.center = {0, 0.5f, 0};
    } else if (k < 7) {
        d.shape = ShapeKind::Sphere;
        d.radius = unit(rng);
    } else if (k < 9) {
        d.shape = ShapeKind::Box;
        d.size = {unit(rng) * 3, unit(rng) * 3, unit(rng)};
    } else {  // walls and floors reaching over many slices
        d.shape = ShapeKind::Box;
        d.size = {big(rng) * 4, 0.5f, 1};
    }
    return d;
}

Pose randomPose(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-20, 20), y(-1, 2), angle(0, 90);
    std::bernoulli_distribution turned(0.3);
    return {{x(rng), y(rng), 0}, turned(rng) ? Quat::fromAxisAngle({0, 0, 1}, angle(rng)) : Quat{}};
}

TEST(ColliderGrid, AnswersLikeTestingEveryCollider) {
    std::mt19937 rng(7);
    ColliderGrid grid;
    Brute all;
    std::vector<ColliderDesc> descs;
    const std::uint32_t count = 600;
    for (std::uint32_t i = 0; i < count; ++i) {
        descs.push_back(randomDesc(rng));
        all.shapes.push_back(placeShape(randomPose(rng), descs.back()));
        all.present.push_back(true);
        grid.put(i, all.shapes[i], layerBit(Layer::Unit), false);
    }
    std::uniform_int_distribution<std::uint32_t> pick(0, count - 1);
    std::uniform_real_distribution<float> qx(-25, 25), qy(-1.5f, 2.5f), qr(0.05f, 3.0f), dir(-1, 1);
    for (int round = 0; round < 40; ++round) {
        for (int m = 0; m < 60; ++m) {  // moves, removals and returns
            std::uint32_t i = pick(rng);
            if (m % 7 == 0 && all.present[i]) {
                grid.remove(i);
                all.present[i] = false;
                continue;
            }
            all.shapes[i] = placeShape(randomPose(rng), descs[i]);
            all.present[i] = true;
            grid.put(i, all.shapes[i], layerBit(Layer::Unit), false);
        }
        for (int q = 0; q < 50; ++q) {
            Vec3 c{qx(rng), qy(rng), 0};
            float r = qr(rng);
            std::vector<std::uint32_t> got, expected;
            grid.overlapSphere(c, r, {}, got);
            for (std::uint32_t i = 0; i < count; ++i)
                if (all.present[i] && sphereMeets(all.shapes[i], c, r)) expected.push_back(i);
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, expected) << "round " << round << " query " << q;

            Vec3 d = Vec3{dir(rng), dir(rng) * 0.3f, 0}.normalized();
            float maxDistance = q % 3 == 0 ? INFINITY : qr(rng) * 10;
            std::uint32_t slot = 0, bestSlot = 0;  // bestSlot: for a debugger
            float t = 0, bestT = maxDistance;
            Vec3 n;
            bool hit = grid.raycast(c, d, maxDistance, {}, slot, t, n), bestHit = false;
            for (std::uint32_t i = 0; i < count; ++i) {
                float ti;
                if (all.present[i] && rayHits(all.shapes[i], c, d, bestT, ti, n) &&
                    (!bestHit || ti < bestT)) {
                    bestHit = true;
                    bestT = ti;
                    bestSlot = i;
                }
            }
            ASSERT_EQ(hit, bestHit) << "round " << round << " ray " << q;
            if (!hit) continue;
            EXPECT_NEAR(t, bestT, 1e-5f);
            float own;  // the reported collider really is entered at that distance
            ASSERT_TRUE(rayHits(all.shapes[slot], c, d, maxDistance, own, n));
            EXPECT_NEAR(own, t, 1e-5f);
            (void)bestSlot;
        }
    }
}

TEST(ColliderGrid, FiltersByLayerAndTrigger) {
    ColliderGrid grid;
    ColliderDesc ball;
    ball.shape = ShapeKind::Sphere;
    grid.put(0, placeShape({}, ball), layerBit(Layer::Unit), false);
    grid.put(1, placeShape({}, ball), layerBit(Layer::Trigger), true);
    grid.put(2, placeShape({}, ball), layerBit(Layer::Ground), false);
    struct Case {
        QueryFilter filter;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {{}, {0, 1, 2}},
        {{allLayers, false}, {0, 2}},
        {{layerBit(Layer::Unit) | layerBit(Layer::Trigger), true}, {0, 1}},
        {{layerBit(Layer::Trigger), false}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        grid.overlapSphere({0.2f, 0, 0}, 0.1f, c.filter, got);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
}  // namespace hg::physics
