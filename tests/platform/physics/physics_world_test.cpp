/*
 * Builds small physics scenes, steps them and compares velocities, poses and contact events with
 * values worked out by hand. A scene grows in one order: an object, its colliders, then a body if
 * it should fall, be pushed or be kinematic. Forces and pose changes follow, and each step()
 * advances time by 0.02 s. Scenes that need something to land on use Field, the others a bare
 * PhysicsWorld, and every test makes its own, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/physics_world.hpp"

namespace hg::physics {
namespace {

// The size holds full edge lengths, so 2 reaches 1 unit to either side of the centre. Layer and
// trigger flag are independent: a trigger may sit in another layer than Layer::Trigger.
ColliderDesc box(Vec3 size, Layer layer = Layer::Default, bool trigger = false) {
    ColliderDesc d;
    d.shape = ShapeKind::Box;
    d.size = size;
    d.layer = layer;
    d.isTrigger = trigger;
    return d;
}
ColliderDesc ball(float radius, Layer layer = Layer::Missile) {
    ColliderDesc d;
    d.shape = ShapeKind::Sphere;
    d.radius = radius;
    d.layer = layer;
    return d;
}
// The height includes both round caps: centre 0.5 and height 1 span y = 0 to 1, with the straight
// core running from 0.25 to 0.75.
ColliderDesc unitCapsule() {  // a unit standing on y = 0, pivot at its feet
    ColliderDesc d;
    d.shape = ShapeKind::Capsule;
    d.radius = 0.25f;
    d.height = 1.0f;
    d.center = {0, 0.5f, 0};
    d.layer = Layer::Unit;
    return d;
}
// Angular drag is zeroed so that a spin stays constant once its torque has ended and can be
// compared with exact figures.
BodyDesc dynamicBody(float mass = 1, bool gravity = true) {
    BodyDesc b;
    b.mass = mass;
    b.useGravity = gravity;
    b.angularDrag = 0;
    return b;
}
Pose at(Vec3 p) { return {p, Quat::identity()}; }

// A world with the battlefield's ground: a static box whose top is y = 0.
struct Field {
    PhysicsWorld world;
    int tag = 0;  // user pointers for the objects: addresses inside this array
    char users[64] = {};
    ObjectId ground;
    ColliderId groundCollider;

    Field() {
        // The centre at -1 plus half the height of 2 puts the top at 0. The last slot of users is
        // taken here because add() hands out slots from 0 upwards; a 64th add() would share the
        // ground's pointer.
        ground = world.createObject(&users[63], at({0, -1, 0}));
        groundCollider = world.addCollider(ground, box({60, 2, 2}, Layer::Ground));
    }
    // With a null body the object stays where it was put until code moves it or calls setBody. The
    // collider goes on before the body, the order used throughout these tests.
    ObjectId add(Vec3 position, const ColliderDesc& desc, const BodyDesc* body = nullptr) {
        ObjectId id = world.createObject(&users[tag++], at(position));
        world.addCollider(id, desc);
        if (body) world.setBody(id, *body);
        return id;
    }
    // Steps and returns the events of that kind met along the way that involve the object.
    int steps(int n, ContactKind kind, ObjectId who) {
        int count = 0;
        for (int i = 0; i < n; ++i) {
            world.step();
            // The list covers the latest step alone, so it has to be read between steps; reading
            // it only after the loop would lose the earlier entries.
            for (const ContactEvent& e : world.contacts())
                count += e.kind == kind && (world.owner(e.a) == who || world.owner(e.b) == who);
        }
        return count;
    }
};

// A tolerance of 0 demands exact equality, used where a pose must come back untouched by the
// simulation.
void expectNear(const Vec3& v, const Vec3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(v.x, expected.x, tolerance) << what;
    EXPECT_NEAR(v.y, expected.y, tolerance) << what;
    EXPECT_NEAR(v.z, expected.z, tolerance) << what;
}

struct ForceCase {
    const char* what;
    float mass;
    Vec3 force;
    Vec3 pointOffset;  // from the body's centre
    Vec3 velocity;     // after the step
    Vec3 spin;         // radians per second after the step
};

// Checks both halves of a push: velocity gains force / mass × 0.02, spin gains arm × force × 6 ×
// 0.02. For the third case the arm (0.5, 0, 0) and force (0, 10, 0) give a torque of 5 about z,
// hence 0.6 rad/s; pushing sideways above the centre gives -5 and the opposite spin.
TEST(PhysicsWorldBodies, ForceActsForExactlyOneStep) {
    // A unit cube has inertia 1/6 about each axis: a torque T turns it at T × 6 × 0.02 rad/s.
    const ForceCase cases[] = {
        {"at the centre", 1, {100, 200, 0}, {}, {2, 4, 0}, {}},
        {"twice the mass", 2, {100, 200, 0}, {}, {1, 2, 0}, {}},
        {"off the centre", 1, {0, 10, 0}, {0.5f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.6f}},
        {"off the centre, pushing sideways",
         1,
         {10, 0, 0},
         {0, 0.5f, 0},
         {0.2f, 0, 0},
         {0, 0, -0.6f}},
    };
    for (const ForceCase& c : cases) {
        PhysicsWorld world;
        ObjectId body = world.createObject(nullptr, at({3, 5, 0}));
        world.addCollider(body, box({1, 1, 1}));
        // Gravity is off, so the force is the only thing that can change the velocity in either
        // step.
        BodyDesc desc = dynamicBody(c.mass, false);
        world.setBody(body, desc);
        world.addForceAtPosition(body, c.force, Vec3{3, 5, 0} + c.pointOffset);
        world.step();
        expectNear(world.velocity(body), c.velocity, 1e-4f, c.what);
        expectNear(world.angularVelocity(body), c.spin, 1e-4f, c.what);
        // The position moves with the velocity reached in this same step, not the one before it: x
        // goes from 3 to 3 + 2 × 0.02 = 3.04 in the first case.
        expectNear(world.pose(body).position, Vec3{3, 5, 0} + c.velocity * 0.02f, 1e-4f, c.what);
        world.step();  // the force is spent: nothing changes any more
        expectNear(world.velocity(body), c.velocity, 1e-4f, c.what);
        expectNear(world.angularVelocity(body), c.spin, 1e-4f, c.what);
    }
}

TEST(PhysicsWorldBodies, GravityAndKinematicBodies) {
    PhysicsWorld world;
    ObjectId falling = world.createObject(nullptr, at({0, 10, 0}));
    world.addCollider(falling, ball(0.5f));
    world.setBody(falling, dynamicBody());
    ObjectId still = world.createObject(nullptr, at({5, 10, 0}));
    world.addCollider(still, ball(0.5f));
    BodyDesc kinematic = dynamicBody();
    kinematic.isKinematic = true;
    world.setBody(still, kinematic);
    world.addForce(still, {1000, 0, 0});  // kinematic bodies ignore forces
    // 50 steps make one second, so the falling ball must reach -9.81. It drops about 5 units from
    // y = 10 in a world without ground, so nothing stops it.
    for (int i = 0; i < 50; ++i) world.step();
    EXPECT_NEAR(world.velocity(falling).y, -9.81f, 1e-3f);
    expectNear(world.pose(still).position, {5, 10, 0}, 0, "kinematic");
    world.setPose(still, at({6, 10, 0}));
    expectNear(world.pose(still).position, {6, 10, 0}, 0, "kinematic moved by code");
    // The moved list names bodies the simulation itself moved. The kinematic one is missing
    // although setPose has just shifted it, since its owner already knows the new place.
    EXPECT_EQ(world.movedBodies().size(), 1u);
    EXPECT_EQ(world.movedBodies()[0], falling);
}

TEST(PhysicsWorldBodies, PlanarBodiesStayInTheirPlaneAndTurnAboutZ) {
    PhysicsWorld world;
    ObjectId piece = world.createObject(nullptr, at({1, 2, 0}));
    world.addCollider(piece, box({1, 1, 1}, Layer::Debris));
    BodyDesc desc = dynamicBody(1, false);
    desc.planar = true;
    world.setBody(piece, desc);
    // At the origin, as house debris does: the arm (-1, -2, 0) gives the torque (-160, 80, 100).
    world.addForceAtPosition(piece, {100, 100, 80}, {0, 0, 0});
    for (int i = 0; i < 10; ++i) world.step();
    // The force acts in the first of the ten steps only, so the values are those of a single push:
    // 100 × 0.02 = 2 along x and y, and 12 rad/s about z. The z push of 80 and the torques about x
    // and y must vanish entirely, hence the exact comparisons with 0.
    Vec3 v = world.velocity(piece), w = world.angularVelocity(piece);
    EXPECT_NEAR(v.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v.y, 2.0f, 1e-4f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_NEAR(w.z, 100 * 6 * 0.02f, 1e-3f);
    EXPECT_EQ(world.pose(piece).position.z, 0.0f);
}

TEST(PhysicsWorldBodies, KinematicUntilSwitchedThenDriven) {
    Field f;
    ObjectId piece = f.add({0, 3, 0}, box({0.3f, 0.3f, 0.3f}, Layer::Debris));
    BodyDesc desc = dynamicBody();
    desc.isKinematic = true;
    f.world.setBody(piece, desc);
    f.world.setPose(piece, at({2, 3, 0}));  // follows its object while kinematic
    f.world.step();
    expectNear(f.world.pose(piece).position, {2, 3, 0}, 0, "kinematic");
    desc.isKinematic = false;
    // Calling setBody again on the same object switches the existing body to dynamic, and it
    // starts from the pose last set, not from where it was created.
    f.world.setBody(piece, desc);
    f.world.addForceAtPosition(piece, {0, 300, 0}, {2, 3, 0});
    f.world.step();
    // The force passes through the centre and adds 300 × 0.02 = 6 upwards, while gravity takes
    // 0.196 in the same step, leaving about 5.80.
    EXPECT_NEAR(f.world.velocity(piece).y, 6.0f - 9.81f * 0.02f, 1e-3f);
    ASSERT_EQ(f.world.movedBodies().size(), 1u);
    EXPECT_GT(f.world.pose(piece).position.y, 3.0f);
    // Moved by code while dynamic: teleported, velocity kept.
    f.world.setPose(piece, at({-2, 3, 0}));
    f.world.step();
    EXPECT_NEAR(f.world.pose(piece).position.x, -2.0f, 1e-4f);
    // One more step of gravity leaves about 5.61. A teleport that reset the velocity would give
    // -0.196 here.
    EXPECT_GT(f.world.velocity(piece).y, 5.0f);
}

TEST(PhysicsWorldContacts, CollisionEntersOnceAndBodiesRestOnTheGround) {
    Field f;
    ObjectId bomb = f.add({0, 2, 0}, ball(0.25f), nullptr);
    BodyDesc body = dynamicBody();
    f.world.setBody(bomb, body);
    // The ball lands after roughly 0.6 s and then lies on the ground for the rest of the 4 s, yet
    // only the first touch may count as an event.
    EXPECT_EQ(f.steps(200, ContactKind::Collision, bomb), 1);
    EXPECT_NEAR(f.world.pose(bomb).position.y, 0.25f, 0.03f);
    // The resting pair is still tracked as touching although no new event is raised for it; that
    // memory is what keeps the entry from being reported again.
    ASSERT_EQ(f.world.touchingPairs(), 1u);
}

TEST(PhysicsWorldContacts, EntryNamesBothSidesWithTheirUsers) {
    Field f;
    int tagA = 0, tagB = 0;
    ObjectId bomb = f.world.createObject(&tagA, at({0, 0.5f, 0}));
    ColliderId shell = f.world.addCollider(bomb, ball(0.25f), &tagB);
    f.world.setBody(bomb, dynamicBody());
    std::vector<ContactEvent> seen;
    for (int i = 0; i < 30; ++i) {
        f.world.step();
        // The events are copied out because the next step replaces the list.
        seen.insert(seen.end(), f.world.contacts().begin(), f.world.contacts().end());
    }
    ASSERT_EQ(seen.size(), 1u);
    const ContactEvent& e = seen[0];
    EXPECT_EQ(e.kind, ContactKind::Collision);
    // Which collider comes first in an event is not promised, so the test finds the bomb's side
    // before reading the matching fields. The object pointer comes from createObject and the user
    // pointer from addCollider; two different tags show that they are not mixed up.
    bool bombIsA = e.a == shell;
    EXPECT_EQ(bombIsA ? e.b : e.a, f.groundCollider);
    EXPECT_EQ(bombIsA ? e.objectA : e.objectB, &tagA);
    EXPECT_EQ(bombIsA ? e.userA : e.userB, &tagB);
    EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
}

// The stone first touches the box after falling 1.75 units, near step 30, and still overlaps it in
// the steps after that, so a report for every overlapping step would give more than one.
TEST(PhysicsWorldContacts, TriggerReportsEntryOnceAndPushesNothing) {
    Field f;
    f.add({0, 5, 0}, box({2, 2, 2}, Layer::Trigger, true));
    ObjectId stone = f.add({0, 8, 0}, ball(0.25f), nullptr);
    BodyDesc body = dynamicBody();
    f.world.setBody(stone, body);
    // 40 steps: the stone falls from 8 to about 0.15, right through the trigger (4..6).
    EXPECT_EQ(f.steps(40, ContactKind::Trigger, stone), 1);
    EXPECT_NEAR(f.world.velocity(stone).y, -9.81f * 40 * 0.02f, 1e-3f);  // free fall all along
}

TEST(PhysicsWorldContacts, MovingTriggerMeetsKinematicUnitsAgainAfterLeaving) {
    Field f;
    ObjectId unit = f.add({0, 0, 0}, unitCapsule());
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    f.world.setBody(unit, kinematic);
    ObjectId gust = f.add({3, 0.5f, 0}, box({0.5f, 3, 1}, Layer::Trigger, true));
    int entries = 0;
    // The gust is 0.25 wide to each side and the unit's radius is 0.25, so they overlap while |x|
    // < 0.5, about 17 steps in each direction. The gust has no body and moves by setPose alone;
    // each pass must count once, which needs the pair to be forgotten after it parts.
    for (int i = 0; i <= 200; ++i) {  // sweep to x = -3 and back
        float x = i <= 100 ? 3.0f - 0.06f * static_cast<float>(i)
                           : -3.0f + 0.06f * static_cast<float>(i - 100);
        f.world.setPose(gust, at({x, 0.5f, 0}));
        entries += f.steps(1, ContactKind::Trigger, unit);
    }
    EXPECT_EQ(entries, 2);
    expectNear(f.world.pose(unit).position, {0, 0, 0}, 0, "the unit is not pushed");
}

struct LayerCase {
    Layer a, b;
    bool meet;
};

// The two boxes stand half a unit apart and overlap, so the layers alone decide whether a contact
// appears. Neither object has a body, and a contact is still expected where the layers meet.
TEST(PhysicsWorldContacts, LayerMatrixDecidesWhichPairsMeet) {
    const LayerCase cases[] = {
        {Layer::Unit, Layer::Unit, false},      {Layer::Unit, Layer::Ground, false},
        {Layer::Unit, Layer::Missile, true},    {Layer::Unit, Layer::Trigger, true},
        {Layer::Unit, Layer::Default, true},    {Layer::Unit, Layer::Debris, false},
        {Layer::Missile, Layer::Ground, true},  {Layer::Missile, Layer::Missile, false},
        {Layer::Debris, Layer::Ground, true},   {Layer::Debris, Layer::Debris, false},
        {Layer::Trigger, Layer::Ground, false}, {Layer::Default, Layer::Default, true},
    };
    for (const LayerCase& c : cases) {
        PhysicsWorld world;
        ObjectId a = world.createObject(nullptr, at({0, 10, 0}));
        world.addCollider(a, box({1, 1, 1}, c.a));
        ObjectId b = world.createObject(nullptr, at({0.5f, 10, 0}));
        world.addCollider(b, box({1, 1, 1}, c.b));
        world.step();
        EXPECT_EQ(world.contacts().size(), c.meet ? 1u : 0u) << int(c.a) << " with " << int(c.b);
        EXPECT_EQ(world.layersCollide(c.a, c.b), c.meet);
        // The matrix must read the same in both orders, since a pair may be looked up either way
        // round.
        EXPECT_EQ(world.layersCollide(c.b, c.a), c.meet);
    }
}

TEST(PhysicsWorldContacts, LayerMatrixCanBeChanged) {
    PhysicsWorld world;
    ObjectId a = world.createObject(nullptr, at({}));
    world.addCollider(a, unitCapsule());
    ObjectId b = world.createObject(nullptr, at({0.2f, 0, 0}));
    world.addCollider(b, unitCapsule());
    world.step();
    EXPECT_TRUE(world.contacts().empty());
    // The capsules already overlap and do not move between the steps, so the new rule must reach
    // pairs that were skipped earlier, not just pairs that newly come together.
    world.setLayersCollide(Layer::Unit, Layer::Unit, true);
    world.step();
    EXPECT_EQ(world.contacts().size(), 1u);
}

TEST(PhysicsWorldContacts, ClonesCollideIndependently) {
    Field f;
    ObjectId first = f.add({-2, 1, 0}, ball(0.25f));
    ObjectId second = f.add({2, 3, 0}, ball(0.25f));  // higher: lands later
    ObjectId third = f.add({4, 1, 0}, ball(0.25f));
    for (ObjectId id : {first, second, third}) f.world.setBody(id, dynamicBody());
    // The ground and the three balls make four.
    EXPECT_EQ(f.world.engineObjectCount(), 4u);  // each has its own engine object
    int landedFirst = 0, landedSecond = 0;
    // Destroyed before the first step, so the world must run on with a gap among its objects.
    f.world.destroyObject(third);  // removing one leaves the others alone
    for (int i = 0; i < 100; ++i) {
        f.world.step();
        for (const ContactEvent& e : f.world.contacts()) {
            landedFirst += f.world.owner(e.a) == first || f.world.owner(e.b) == first;
            landedSecond += f.world.owner(e.a) == second || f.world.owner(e.b) == second;
        }
    }
    EXPECT_EQ(landedFirst, 1);
    EXPECT_EQ(landedSecond, 1);
}

// The tank's colliders overlap one another, as do the piece's, and none of that may show up as
// contact. Gravity is off for the piece, so it stays at y = 5, clear of the tank, until the tank
// is moved.
TEST(PhysicsWorldContacts, CollidersOfOneObjectNeverMeetEachOther) {
    PhysicsWorld world;
    ObjectId tank = world.createObject(nullptr, at({}));
    world.addCollider(tank, box({2, 1, 1}));
    world.addCollider(tank, box({1, 2, 1}));
    world.addCollider(tank, box({3, 2, 2}, Layer::Trigger, true));
    ObjectId piece = world.createObject(nullptr, at({0, 5, 0}));
    world.addCollider(piece, box({1, 1, 1}));
    // This trigger lies in the Default layer: the flag makes it one, not the layer.
    world.addCollider(piece, box({1, 1, 1}, Layer::Default, true));
    world.setBody(piece, dynamicBody(1, false));
    for (int i = 0; i < 3; ++i) {
        world.step();
        EXPECT_TRUE(world.contacts().empty());
    }
    world.setPose(tank, at({0.5f, 5, 0}));  // now the two objects do meet
    world.step();
    // 2 collisions (tank solids × piece solid) and 4 trigger entries: the tank's trigger with the
    // piece's solid and trigger, the piece's trigger with the tank's two solids.
    EXPECT_EQ(world.contacts().size(), 6u);
}

}  // namespace
}  // namespace hg::physics
