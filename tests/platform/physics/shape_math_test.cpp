/*
 * Checks the geometry under the physics world: placing a collider in the world, then asking
 * whether a sphere, a ray or another shape meets it. Each test runs through a table, or through
 * random cases, and placeShape first turns every ColliderDesc and Pose into the WorldShape that
 * the queries take. Many cases sit where bounding boxes meet but the shapes do not, so an answer
 * based on bounds alone fails. The last test compares the quick box test with the slower search,
 * which serves as the reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/shape_math.hpp"

namespace hg::physics {
namespace {

ColliderDesc box(Vec3 size, Vec3 center = {}) {
    ColliderDesc d;
    d.shape = ShapeKind::Box;
    d.size = size;
    d.center = center;
    return d;
}
ColliderDesc sphere(float r, Vec3 center = {}) {
    ColliderDesc d;
    d.shape = ShapeKind::Sphere;
    d.radius = r;
    d.center = center;
    return d;
}
// The height runs from tip to tip, caps included. Direction 0 lays the capsule along x, and the
// default 1 stands it along y.
ColliderDesc capsule(float r, float h, int direction = 1) {
    ColliderDesc d;
    d.shape = ShapeKind::Capsule;
    d.radius = r;
    d.height = h;
    d.direction = direction;
    return d;
}

Pose at(Vec3 p, float zDegrees = 0) { return {p, Quat::fromAxisAngle({0, 0, 1}, zDegrees)}; }

// The collider's own offset turns with the object: (1, 0, 0) becomes (0, 1, 0) and moves the
// centre from (1, 2, 0) to (1, 3, 0). Half the long side then gives y from 1 to 5.
TEST(ShapeMath, BoundsFollowRotationScaleSignAndOffset) {
    WorldShape b = placeShape(at({1, 2, 0}, 90), box({4, 2, 2}, {1, 0, 0}));
    // Turned a quarter about z: the 4-long side lies along y, the offset points along +y.
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.center.y, 3.0f, 1e-5f);
    EXPECT_NEAR(b.bounds.min.x, 0.0f, 1e-5f);
    EXPECT_NEAR(b.bounds.max.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.bounds.min.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.bounds.max.y, 5.0f, 1e-5f);
    WorldShape flipped = placeShape(at({}), box({-2, 2, 2}));  // a mirrored object keeps its size
    EXPECT_NEAR(flipped.bounds.max.x, 1.0f, 1e-6f);
    WorldShape c = placeShape(at({0, 0.5f, 0}), capsule(0.25f, 1.0f));
    EXPECT_NEAR(c.bounds.min.y, 0.0f, 1e-6f);
    EXPECT_NEAR(c.bounds.max.y, 1.0f, 1e-6f);
    EXPECT_NEAR(c.bounds.max.x, 0.25f, 1e-6f);
}

// The shape sits at the origin, turned by zDegrees; centre and radius describe the query sphere.
struct SphereCase {
    const char* what;
    ColliderDesc shape;
    float zDegrees;
    Vec3 centre;
    float radius;
    bool meets;
};

TEST(ShapeMath, SphereMeetsTheShapeNotItsBounds) {
    // A unit box turned by 45 degrees has bounds reaching 0.707, so (0.6, 0.6) lies inside them.
    // Along that diagonal, though, the point is 0.849 out and the face only 0.5, a gap of 0.349
    // against a radius of 0.05. The tip case reaches in to 0.70 and just meets the 0.707 corner.
    const SphereCase cases[] = {
        {"far end of a long box", box({10, 1, 1}, {5, 0, 0}), 0, {10.1f, 0, 0}, 0.2f, true},
        {"just beyond a box face", box({1, 1, 1}), 0, {0.81f, 0, 0}, 0.3f, false},
        {"corner of the bounds of a turned box", box({1, 1, 1}), 45, {0.6f, 0.6f, 0}, 0.05f, false},
        {"tip of a turned box", box({1, 1, 1}), 45, {0.75f, 0, 0}, 0.05f, true},
        {"side of a capsule", capsule(0.25f, 1), 0, {0.5f, 0, 0}, 0.3f, true},
        {"corner of the bounds of a capsule",
         capsule(0.25f, 1),
         0,
         {0.22f, 0.47f, 0},
         0.02f,
         false},
        {"lying capsule along x", capsule(0.25f, 2, 0), 0, {0.95f, 0.2f, 0}, 0.05f, true},
        {"sphere to sphere, apart", sphere(0.5f), 0, {1.01f, 0, 0}, 0.5f, false},
        {"sphere to sphere, touching", sphere(0.5f), 0, {0.99f, 0, 0}, 0.5f, true},
        {"query inside a box", box({4, 4, 4}), 0, {0.5f, 0.5f, 0}, 0.01f, true},
    };
    for (const SphereCase& c : cases) {
        WorldShape s = placeShape(at({}, c.zDegrees), c.shape);
        EXPECT_EQ(sphereMeets(s, c.centre, c.radius), c.meets) << c.what;
    }
}

// Distance and normal matter only for cases that hit; the others carry fillers.
struct RayCase {
    const char* what;
    ColliderDesc shape;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    bool hits;
    float distance;
    Vec3 normal;
};

// A ray starting inside a shape reports no hit, even where it leaves through the surface or first
// crosses the centre.
TEST(ShapeMath, RaysEnterFromOutsideOnly) {
    const float inf = INFINITY;
    // The limits bracket the true distances: the box face at -1 is 4 from the origin at -5, so 3.9
    // falls short. The capsule's lower tip is at -1.5, 7.5 from -9, so 7.4 does too.
    const RayCase cases[] = {
        {"box face", box({2, 2, 2}), {-5, 0, 0}, {1, 0, 0}, inf, true, 4, {-1, 0, 0}},
        {"box from above", box({2, 2, 2}), {0.5f, 3, 0}, {0, -1, 0}, inf, true, 2, {0, 1, 0}},
        {"box too far", box({2, 2, 2}), {-5, 0, 0}, {1, 0, 0}, 3.9f, false, 0, {}},
        {"box from inside", box({2, 2, 2}), {0.5f, 0, 0}, {1, 0, 0}, inf, false, 0, {}},
        {"box passed by", box({2, 2, 2}), {-5, 1.5f, 0}, {1, 0, 0}, inf, false, 0, {}},
        {"box behind", box({2, 2, 2}), {5, 0, 0}, {1, 0, 0}, inf, false, 0, {}},
        {"sphere", sphere(1), {0, 0, -3}, {0, 0, 1}, inf, true, 2, {0, 0, -1}},
        {"sphere from inside, outwards", sphere(1), {0, 0.5f, 0}, {0, 1, 0}, inf, false, 0, {}},
        {"sphere from inside, through its centre",
         sphere(1),
         {0, 0.5f, 0},
         {0, -1, 0},
         inf,
         false,
         0,
         {}},
        {"box from inside, through its centre",
         box({2, 2, 2}),
         {0.5f, 0, 0},
         {-1, 0, 0},
         inf,
         false,
         0,
         {}},
        {"capsule side", capsule(0.5f, 3), {-4, 0.5f, 0}, {1, 0, 0}, inf, true, 3.5f, {-1, 0, 0}},
        {"capsule cap", capsule(0.5f, 3), {0, 5, 0}, {0, -1, 0}, inf, true, 3.5f, {0, 1, 0}},
        {"capsule along its axis from beyond",
         capsule(0.5f, 3),
         {0, -9, 0},
         {0, 1, 0},
         7.4f,
         false,
         0,
         {}},
        {"capsule from inside its cap",
         capsule(0.5f, 3),
         {0, 1.2f, 0},
         {0, 1, 0},
         inf,
         false,
         0,
         {}},
    };
    for (const RayCase& c : cases) {
        WorldShape s = placeShape(at({}), c.shape);
        float t = -1;
        Vec3 n;
        bool hit = rayHits(s, c.origin, c.direction, c.maxDistance, t, n);
        // Stops the test on a wrong answer, because t and n would mean nothing in the checks
        // below.
        ASSERT_EQ(hit, c.hits) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(t, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(n.x, c.normal.x, 1e-4f) << c.what;
        EXPECT_NEAR(n.y, c.normal.y, 1e-4f) << c.what;
        EXPECT_NEAR(n.z, c.normal.z, 1e-4f) << c.what;
    }
}

// Each pair lists one expected answer, which must hold whichever shape is passed first.
struct PairCase {
    const char* what;
    ColliderDesc a;
    Pose poseA;
    ColliderDesc b;
    Pose poseB;
    bool overlap;
};

TEST(ShapeMath, ShapesOverlapExactly) {
    // The near misses are close on purpose. The box corner at (0.2, 0.95) is inside the capsule's
    // bounds, but it is 0.283 from the cap centre (0, 0.75), more than the radius of 0.25. The
    // gust box reaches in to x = 0.15 and meets the unit, or to 0.35 and does not.
    const PairCase cases[] = {
        {"boxes side by side, apart", box({1, 1, 1}), at({}), box({1, 1, 1}), at({1.01f, 0, 0}),
         false},
        {"boxes touching", box({1, 1, 1}), at({}), box({1, 1, 1}), at({0.99f, 0, 0}), true},
        {"turned box, bounds meet only", box({1, 1, 1}), at({}, 45), box({1, 1, 1}),
         at({1.15f, 1.15f, 0}), false},
        {"turned box, tip inside", box({1, 1, 1}), at({}, 45), box({1, 1, 1}), at({1.15f, 0, 0}),
         true},
        {"gust box over a unit", box({0.5f, 3, 1}), at({0.4f, 0.5f, 0}), capsule(0.25f, 1),
         at({0, 0.5f, 0}), true},
        {"gust box beside a unit", box({0.5f, 3, 1}), at({0.6f, 0.5f, 0}), capsule(0.25f, 1),
         at({0, 0.5f, 0}), false},
        {"box corner near a capsule cap", box({1, 1, 1}), at({0.7f, 1.45f, 0}), capsule(0.25f, 1),
         at({0, 0.5f, 0}), false},
        {"capsules crossed", capsule(0.25f, 2, 0), at({0, 0.3f, 0}), capsule(0.25f, 1),
         at({0.8f, 0.5f, 0}), true},
        {"capsules parallel, apart", capsule(0.25f, 1), at({}), capsule(0.25f, 1),
         at({0.51f, 0, 0}), false},
        {"sphere in a box", sphere(0.1f), at({0.2f, 0, 0}), box({2, 2, 2}), at({}), true},
        {"sphere beside a turned box", sphere(0.1f), at({0.62f, 0.62f, 0}), box({1, 1, 1}),
         at({}, 45), false},
    };
    for (const PairCase& c : cases) {
        WorldShape a = placeShape(c.poseA, c.a), b = placeShape(c.poseB, c.b);
        EXPECT_EQ(shapesOverlap(a, b), c.overlap) << c.what;
        // The swapped call guards against a shape pairing handled in one order only.
        EXPECT_EQ(shapesOverlap(b, a), c.overlap) << c.what << " (swapped)";
    }
}

// The quick bounds in front of the search never change its answer: random boxes, upright and
// turned, against spheres and capsules of every direction, most of them placed so that the
// gap lies within a few margins of touching, where the bounds and the search could part.
TEST(ShapeMath, BoxAgainstRoundShapesAnswersAsTheSearch) {
    // The fixed seed repeats the same cases on each run with the same standard library. All values
    // come from this one generator, so adding or removing a draw changes every case after it.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 4000; ++i) {
        float turn = i % 3 == 0 ? uniform(-180, 180) : 0.0f;
        ColliderDesc boxDesc = box({uniform(0.2f, 3), uniform(0.2f, 3), uniform(0.2f, 1)});
        Vec3 boxAt{uniform(-40, 40), uniform(-1, 3), 0};
        WorldShape b = placeShape(at(boxAt, turn), boxDesc);
        float r = uniform(0.05f, 0.6f);
        // The capsule's height starts at 2 × r, where it is just a sphere; anything less would
        // leave no room for its two caps.
        ColliderDesc roundDesc =
            i % 4 == 0 ? sphere(r) : capsule(r, uniform(2 * r, 2.5f), i % 5 == 0 ? 0 : 1);
        // Beside the box's right face, by a gap around the radius (or anywhere near it).
        float gap = i % 2 == 0 ? r + uniform(-0.03f, 0.03f) : uniform(-1, 2);
        // The gap runs from the unturned right face to the round shape's centre, so a gap of r
        // means touching, and every second case lies within 0.03 of that. For a turned box the
        // spot is only roughly beside it.
        Vec3 roundAt = boxAt + Vec3{boxDesc.size.x * 0.5f + gap, uniform(-2, 2), 0};
        WorldShape round = placeShape(at(roundAt, i % 7 == 0 ? uniform(-90, 90) : 0.0f), roundDesc);
        bool search = boxMeetsRoundBySearch(b, round);
        // The case number is enough to find a failure again, since the seed is fixed.
        ASSERT_EQ(boxMeetsRound(b, round), search) << "case " << i;
        (search ? overlapping : apart)++;
    }
    // A tenth of the 4000 cases must fall on each side; otherwise a change to the ranges could
    // leave the comparison agreeing on one answer only.
    EXPECT_GT(overlapping, 400);  // both answers were well represented
    EXPECT_GT(apart, 400);
}

}  // namespace
}  // namespace hg::physics
