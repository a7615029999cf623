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

// Two colliders entered at exactly the same distance (a parked vehicle flush with a wall): the
// lower slot wins, whatever the ray's length and whichever the index happens to test first.
TEST(ColliderGrid, RayTiesGoToTheLowerSlotWhateverTheRayLength) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    int ties = 0;
    for (int round = 0; round < 400; ++round) {
        // Both boxes end at the same right face x = wall; one is wide, one narrow or spanning.
        float wall = -8 + unit(rng) * 16;
        ColliderDesc wide, small;
        wide.shape = small.shape = ShapeKind::Box;
        wide.size = {1 + unit(rng) * 4, 3, 2};
        small.size = {0.2f + unit(rng) * 1.5f, 1, 1};
        WorldShape a = placeShape({{wall - wide.size.x / 2, 0.5f, 0}, Quat{}}, wide);
        WorldShape b = placeShape({{wall - small.size.x / 2, 0.2f, 0.1f}, Quat{}}, small);
        Vec3 origin{wall + 0.2f + unit(rng) * 0.8f, 0.3f + unit(rng) * 0.4f,
                    0.2f + unit(rng) * 0.5f};
        Vec3 aim{wall, 0.2f + unit(rng) * 0.5f, 0.1f + unit(rng) * 0.3f};  // on both faces
        Vec3 d = (aim - origin).normalized();
        float ta, tb;
        Vec3 n;
        if (!rayHits(a, origin, d, INFINITY, ta, n) || !rayHits(b, origin, d, INFINITY, tb, n) ||
            ta != tb)
            continue;
        ++ties;
        for (int lowerIsWide = 0; lowerIsWide < 2; ++lowerIsWide) {
            ColliderGrid grid;
            grid.put(lowerIsWide ? 4 : 9, a, layerBit(Layer::Unit), false);
            grid.put(lowerIsWide ? 9 : 4, b, layerBit(Layer::Unit), false);
            for (float length : {ta * 1.001f, 1.0f + ta, 10.0f, 1000.0f, INFINITY}) {
                std::uint32_t slot = 0;
                float t = 0;
                ASSERT_TRUE(grid.raycast(origin, d, length, {}, slot, t, n));
                EXPECT_EQ(slot, 4u) << "round " << round << " length " << length;
                EXPECT_EQ(t, ta);
            }
        }
    }
    EXPECT_GT(ties, 50);  // the cases really were ties
}

}  // namespace
}  // namespace hg::physics

namespace hg::physics {
namespace {

// What nearestOfTeam must give, from the team's sphere query: the collider whose anchor is
// nearest, the query's order breaking ties.
bool nearestByScan(const ColliderGrid& grid, const std::vector<Vec3>& anchors, const Vec3& centre,
                   float radius, Team team, std::uint32_t& slot) {
    std::vector<std::uint32_t> found;
    grid.overlapSphereTeam(centre, radius, team, {}, found);
    bool any = false;
    float best = 0;
    for (std::uint32_t s : found) {
        float d = (anchors[s] - centre).sqrLength();
        if (any && !(d < best)) continue;
        any = true;
        best = d;
        slot = s;
    }
    return any;
}

// Units crowded into a few slices join, move, change team and leave, one change at a time, and
// every change is followed by nearest queries: a record that another one's leaving moved to
// another place in its slice must still be found where it now lies.
TEST(ColliderGridNearest, FindsWhatTheTeamSphereQueryFindsAfterEveryChange) {
    std::mt19937 rng(7);
    auto uniform = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(rng);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    ColliderDesc unit;
    unit.shape = ShapeKind::Box;
    unit.size = {0.4f, 0.9f, 0.4f};
    unit.center = {0, 0.45f, 0};
    unit.layer = Layer::Unit;
    ColliderDesc giant = unit;  // wider than a slice
    giant.size = {0.8f, 1.4f, 0.4f};
    const std::uint32_t count = 60;
    ColliderGrid grid;
    std::vector<Vec3> anchors(count);
    std::vector<bool> present(count, false);
    std::vector<Team> teams(count, noTeam);
    int found = 0;
    for (int change = 0; change < 3000; ++change) {
        std::uint32_t i = static_cast<std::uint32_t>(pick(static_cast<int>(count)));
        int what = pick(10);
        if (present[i] && what == 0) {
            grid.remove(i);
            present[i] = false;
        } else if (present[i] && what == 1) {
            teams[i] = static_cast<Team>(pick(3));
            grid.setTeam(i, teams[i]);
        } else {
            if (!present[i]) teams[i] = static_cast<Team>(pick(3));
            anchors[i] = {present[i] ? anchors[i].x + uniform(-0.3f, 0.3f) : uniform(-2, 2), 0, 0};
            const ColliderDesc& d = i % 7 == 0 ? giant : unit;
            grid.put(i, placeShape({anchors[i], Quat{}}, d), layerBit(d.layer), false, teams[i],
                     &anchors[i]);
            present[i] = true;
        }
        for (int q = 0; q < 3; ++q) {
            Vec3 centre{uniform(-2.5f, 2.5f), uniform(0, 1), 0};
            float radius = uniform(0.1f, 1.5f);
            Team team = static_cast<Team>(1 + pick(2));
            std::uint32_t got = 0, expected = 0;
            bool hit = grid.nearestOfTeam(centre, radius, team, {}, nullptr, nullptr, got);
            bool want = nearestByScan(grid, anchors, centre, radius, team, expected);
            ASSERT_EQ(hit, want) << "change " << change << " query " << q;
            if (want) {
                ASSERT_EQ(got, expected) << "change " << change << " query " << q;
            }
            found += want;
        }
    }
    EXPECT_GT(found, 3000);  // most queries met someone of the team
}

}  // namespace
}  // namespace hg::physics
