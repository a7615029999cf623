/*
 * Exercises PhysicsWorld directly, without game objects or components on top. Small helpers build
 * collider descriptions and poses; each test places them in a world of its own and reads back
 * overlaps, ray hits, handles and counts. The ids returned by addCollider are compared with those
 * the queries report, which ties a result to one collider and not merely to its object. The
 * lifetime tests also watch engineObjectCount, so that engine objects left behind by a removal
 * show up even when queries no longer find them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.hpp"

namespace hg::physics {
namespace {

// The shape is not set here, so these tests rely on ColliderDesc describing a box by default.
ColliderDesc box(Vec3 size, Vec3 center = {}, Layer layer = Layer::Default, bool trigger = false) {
    ColliderDesc d;
    d.size = size;
    d.center = center;
    d.layer = layer;
    d.isTrigger = trigger;
    return d;
}
// The centre stays at its default, so the capsule is centred on its object. With radius 0.25 and
// height 1 it spans y -0.5 to 0.5, caps included, and the upper cap's centre lies at y = 0.25.
ColliderDesc capsule(float radius, float height) {
    ColliderDesc d;
    d.shape = ShapeKind::Capsule;
    d.radius = radius;
    d.height = height;
    d.layer = Layer::Unit;
    return d;
}
Pose at(Vec3 p, float zDegrees = 0) { return {p, Quat::fromAxisAngle({0, 0, 1}, zDegrees)}; }

std::vector<ColliderId> found(const PhysicsWorld& w, Vec3 c, float r, QueryFilter filter = {}) {
    std::vector<ColliderId> ids;
    for (const ColliderHit& h : w.overlapSphere(c, r, filter)) ids.push_back(h.collider);
    return ids;
}
// Tests ask for membership and not for a position in the list, so they do not depend on the order
// of the hits.
bool has(const std::vector<ColliderId>& ids, ColliderId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(PhysicsWorldQueries, OverlapSphereMeetsShapesTriggersIncluded) {
    PhysicsWorld w;
    int house = 0, gust = 0;
    ObjectId longObject = w.createObject(&house, at({0, 0, 0}));
    ColliderId wall = w.addCollider(longObject, box({10, 1, 1}, {5, 0, 0}));  // centre at x = 5
    ObjectId turned = w.createObject(nullptr, at({20, 0, 0}, 45));
    ColliderId diamond = w.addCollider(turned, box({1, 1, 1}));
    ObjectId wind = w.createObject(&gust, at({-20, 0, 0}));
    ColliderId trigger = w.addCollider(wind, box({1, 3, 1}, {}, Layer::Trigger, true));
    ObjectId unit = w.createObject(nullptr, at({40, 0, 0}));
    ColliderId body = w.addCollider(unit, capsule(0.25f, 1));

    EXPECT_TRUE(has(found(w, {10.1f, 0, 0}, 0.2f), wall));  // the far end, 5 from its centre
    // Turned by 45 degrees, the unit box reaches 0.707 along each axis, so its bounds contain the
    // offset (0.6, 0.6). Its slanted face is still (1.2 - 0.707) / 1.414 = 0.35 away, far beyond
    // the radius 0.05.
    EXPECT_FALSE(has(found(w, {20.6f, 0.6f, 0}, 0.05f), diamond));  // inside its bounds only
    EXPECT_TRUE(has(found(w, {20.75f, 0, 0}, 0.05f), diamond));     // its tip
    // The trigger spans y -1.5 to 1.5, so the point is inside it. The next two checks repeat the
    // query and change only the filter: first triggers are refused, then the layer is left out of
    // the mask.
    EXPECT_TRUE(has(found(w, {-20, 1.4f, 0}, 0.2f), trigger));
    EXPECT_FALSE(has(found(w, {-20, 1.4f, 0}, 0.2f, {allLayers, false}), trigger));
    EXPECT_FALSE(has(found(w, {-20, 1.4f, 0}, 0.2f, {layerBit(Layer::Unit), true}), trigger));
    EXPECT_TRUE(has(found(w, {40.5f, 0, 0}, 0.3f), body));
    // The offset (0.22, 0.47) is 0.31 from the cap's centre at (0, 0.25), leaving a gap of 0.06 to
    // the surface, more than the radius 0.02.
    EXPECT_FALSE(has(found(w, {40.22f, 0.47f, 0}, 0.02f), body));  // beside the cap, in the bounds

    std::vector<ColliderHit> hits = w.overlapSphere({-20, 0, 0}, 0.1f);
    ASSERT_EQ(hits.size(), 1u);
    // A hit carries the user pointer given to createObject, not the ObjectId.
    EXPECT_EQ(hits[0].object, &gust);
}

TEST(PhysicsWorldQueries, OneEntryPerColliderMet) {
    PhysicsWorld w;
    ObjectId house = w.createObject(nullptr, at({0, 0, 0}));
    ColliderId a = w.addCollider(house, box({1, 1, 1}));
    ColliderId b = w.addCollider(house, box({1, 1, 1}, {0.5f, 0, 0}));
    // A collider spanning several slices of the index is still reported once.
    ColliderId wide = w.addCollider(house, box({5, 0.2f, 0.2f}, {0, 2, 0}));
    // The sphere is 0.5 below-to-top from the two cubes and 0.9 from the wide box, so it meets all
    // three. The exact size rules out duplicates, and finding both cubes shows that colliders of
    // one object are not merged.
    std::vector<ColliderId> ids = found(w, {0.3f, 1, 0}, 1.5f);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_TRUE(has(ids, a) && has(ids, b) && has(ids, wide));
}

TEST(PhysicsWorldQueries, CollidersFollowTheirObjectAndBody) {
    PhysicsWorld w;
    ObjectId unit = w.createObject(nullptr, at({0, 0, 0}));
    ColliderId c = w.addCollider(unit, capsule(0.25f, 1));
    w.setPose(unit, at({7, 0, 0}));
    // No step has run since setPose: queries must see the new pose at once.
    EXPECT_TRUE(found(w, {0, 0, 0}, 0.3f).empty());
    EXPECT_TRUE(has(found(w, {7, 0, 0}, 0.3f), c));

    ObjectId bomb = w.createObject(nullptr, at({-5, 5, 0}));
    ColliderId solid = w.addCollider(bomb, box({0.2f, 0.2f, 0.2f}, {}, Layer::Missile));
    ColliderId fuse = w.addCollider(bomb, box({0.6f, 0.6f, 0.6f}, {}, Layer::Missile, true));
    BodyDesc body;
    w.setBody(bomb, body);
    for (int i = 0; i < 25; ++i) w.step();  // falls about 1.25
    float y = w.pose(bomb).position.y;
    EXPECT_LT(y, 4.0f);
    std::vector<ColliderId> there = found(w, {-5, y, 0}, 0.05f);
    EXPECT_TRUE(has(there, solid) && has(there, fuse));
    // The body is now below y = 4, so even the larger fuse, half size 0.3, ends below 4.3 and
    // cannot touch a sphere around y = 5.
    EXPECT_TRUE(found(w, {-5, 5, 0}, 0.05f).empty());
}

struct RayCase {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    int expected;  // index of the collider hit, -1 for none
    // Zero leaves the distance unchecked, as for misses and the diagonal ray.
    float distance;
};

TEST(PhysicsWorldQueries, RaycastFindsTheFirstHitAndIgnoresCollidersAroundTheOrigin) {
    PhysicsWorld w;
    ColliderId ids[3];
    ObjectId item = w.createObject(nullptr, at({0, 0, 0}));
    ids[0] = w.addCollider(item, box({1, 1, 1}));  // the item itself
    ObjectId house = w.createObject(nullptr, at({-5, 0, 0}));
    // The house spans y -2 to 2 and the roof y 2 to 4, both over x -6 to -4; the expected
    // distances follow from these faces.
    ids[1] = w.addCollider(house, box({2, 4, 2}));  // faces x = -4
    ObjectId roof = w.createObject(nullptr, at({-5, 3, 0}));
    ids[2] =
        w.addCollider(roof, box({2, 2, 2}, {}, Layer::Trigger, true));  // overlaps the house top
    // Directions need not have unit length, but distances are in world units: the ray from y = 9
    // with direction (0, -2, 0) meets the roof's top at y = 4 after 5, not 2.5. The diagonal ray
    // is at y = 1 when it reaches x = -4, which puts it on the house and below the roof.
    const RayCase cases[] = {
        {"from inside the item, towards the house", {0, 0, 0}, {-1, 0, 0}, INFINITY, 1, 4},
        {"from outside the item", {2, 0, 0}, {-1, 0, 0}, INFINITY, 0, 1.5f},
        {"too short", {0, 0, 0}, {-1, 0, 0}, 3.9f, -1, 0},
        {"away from everything", {0, 0, 0}, {1, 0, 0}, INFINITY, -1, 0},
        {"straight down onto the roof trigger", {-5, 9, 0}, {0, -2, 0}, 100, 2, 5},
        {"from inside the roof, down into the house", {-5, 3.5f, 0}, {0, -1, 0}, 100, 1, 1.5f},
        {"long diagonal ray", {6, 6, 0}, {-1, -0.5f, 0}, INFINITY, 1, 0},
    };
    for (const RayCase& c : cases) {
        RayHit hit;
        bool any = w.raycast(c.origin, c.direction, c.maxDistance, hit);
        ASSERT_EQ(any, c.expected >= 0) << c.what;
        // A miss has expected = -1, which must not be used as an index into ids.
        if (!any) continue;
        EXPECT_EQ(hit.collider, ids[c.expected]) << c.what;
        if (c.distance > 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        }
        Vec3 d = c.direction.normalized();
        EXPECT_NEAR(hit.point.x, c.origin.x + d.x * hit.distance, 1e-4f) << c.what;
    }
    RayHit hit;
    // With triggers filtered out, the roof must not be the collider reported. The house top lies
    // behind it, at distance 7.
    EXPECT_FALSE(w.raycast({-5, 9, 0}, {0, -1, 0}, 100, hit, {allLayers, false}) &&
                 hit.collider == ids[2]);
}

TEST(PhysicsWorldLifetime, DestroyedObjectLeavesNothingBehind) {
    PhysicsWorld w;
    ObjectId ground = w.createObject(nullptr, at({0, -1, 0}));
    w.addCollider(ground, box({60, 2, 2}, {}, Layer::Ground));
    // Taken with the ground alone, so the later comparison holds however many engine objects the
    // ground itself needs.
    std::size_t baseline = w.engineObjectCount();
    int user = 0;
    ObjectId piece = w.createObject(&user, at({0, 1, 0}));
    ColliderId solid = w.addCollider(piece, box({0.5f, 0.5f, 0.5f}, {}, Layer::Debris));
    ColliderId more = w.addCollider(piece, box({0.5f, 0.5f, 0.5f}, {0.5f, 0, 0}, Layer::Debris));
    ColliderId trigger = w.addCollider(piece, box({2, 2, 2}, {}, Layer::Trigger, true));
    w.setBody(piece, BodyDesc{});
    for (int i = 0; i < 10; ++i) w.step();
    // Shows that the piece can be found before it goes; otherwise the empty results below would
    // prove nothing.
    ASSERT_FALSE(w.overlapSphere(w.pose(piece).position, 0.1f).empty());

    w.destroyObject(piece);
    EXPECT_FALSE(w.contains(piece));
    for (ColliderId id : {solid, more, trigger}) EXPECT_FALSE(w.contains(id));
    EXPECT_FALSE(w.findObject(&user));
    EXPECT_EQ(w.colliderCount(), 1u);
    EXPECT_EQ(w.objectCount(), 1u);
    EXPECT_EQ(w.engineObjectCount(), baseline);
    // The filter leaves the ground out, since these spheres reach down to its top at y = 0.
    for (Vec3 p : {Vec3{0, 1, 0}, Vec3{0, 0.25f, 0}, Vec3{0.5f, 0.5f, 0}})
        EXPECT_TRUE(
            w.overlapSphere(p, 1.0f, {layerBit(Layer::Debris) | layerBit(Layer::Trigger), true})
                .empty());
    RayHit hit;
    // At y = 0.3 the ray passes above the ground, so only a remnant of the piece could stop it.
    EXPECT_TRUE(w.raycast({-3, 0.3f, 0}, {1, 0, 0}, 10, hit) == false);
    // Stepping on would reveal contacts or moved bodies still held for the destroyed piece.
    for (int i = 0; i < 5; ++i) {
        w.step();
        EXPECT_TRUE(w.contacts().empty());
        EXPECT_TRUE(w.movedBodies().empty());
    }
    // The freed slots serve new objects; old handles stay absent.
    ObjectId next = w.createObject(&user, at({}));
    ColliderId fresh = w.addCollider(next, box({1, 1, 1}));
    EXPECT_TRUE(w.contains(fresh));
    EXPECT_FALSE(w.contains(solid));
    EXPECT_FALSE(w.contains(piece));
}

TEST(PhysicsWorldLifetime, RemovingOneColliderOfABodyKeepsTheRest) {
    PhysicsWorld w;
    ObjectId piece = w.createObject(nullptr, at({0, 5, 0}));
    ColliderId a = w.addCollider(piece, box({0.5f, 0.5f, 0.5f}));
    ColliderId b = w.addCollider(piece, box({0.5f, 0.5f, 0.5f}, {2, 0, 0}));
    BodyDesc body;
    // Without gravity the velocity set below is the only motion the body has.
    body.useGravity = false;
    w.setBody(piece, body);
    w.setVelocity(piece, {1, 0, 0});
    w.removeCollider(b);
    EXPECT_TRUE(w.contains(a));
    EXPECT_FALSE(w.contains(b));
    EXPECT_NEAR(w.velocity(piece).x, 1.0f, 1e-6f);  // the rebuilt body keeps its motion
    EXPECT_EQ(w.engineObjectCount(), 1u);
    w.removeBody(piece);
    EXPECT_FALSE(w.isDynamic(piece));
    EXPECT_EQ(w.engineObjectCount(), 1u);  // the remaining collider has its own object again
    w.removeCollider(a);
    EXPECT_TRUE(w.isEmpty(piece));
    EXPECT_EQ(w.engineObjectCount(), 0u);
}

TEST(PhysicsWorldLifetime, BroadphaseGrowsBeyondItsCapacity) {
    // The starting capacity of 16 is far below the 102 colliders added: the ground, 100 units and
    // the bomb.
    PhysicsWorld w(16);
    ObjectId ground = w.createObject(nullptr, at({0, -1, 0}));
    w.addCollider(ground, box({200, 2, 2}, {}, Layer::Ground));
    for (int i = 0; i < 100; ++i) {
        ObjectId unit = w.createObject(nullptr, at({static_cast<float>(i) * 0.1f, 0, 0}));
        w.addCollider(unit, capsule(0.25f, 1));
    }
    ObjectId bomb = w.createObject(nullptr, at({3, 2, 0}));
    ColliderDesc shell = box({0.2f, 0.2f, 0.2f}, {}, Layer::Missile);
    w.addCollider(bomb, shell);
    w.setBody(bomb, BodyDesc{});
    int entries = 0;
    for (int i = 0; i < 100; ++i) {
        w.step();
        entries += static_cast<int>(w.contacts().size());
    }
    EXPECT_GE(w.capacity(), 102u);
    EXPECT_EQ(w.engineObjectCount(), 102u);
    EXPECT_GT(entries, 1);  // the bomb met units on its way and then the ground
    // A unit is met when its axis is within 0.3 + 0.25 = 0.55 of x = 5. With units 0.1 apart,
    // those at 4.5 and 5.5 count and those at 4.4 and 5.6 do not.
    EXPECT_EQ(w.overlapSphere({5, 0, 0}, 0.3f).size(),
              12u);  // 11 units at 4.5 .. 5.5 and the ground
}

}  // namespace
}  // namespace hg::physics
