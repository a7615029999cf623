// The engine's broadphase and the engine objects of solids, seen through PhysicsWorld: pairs
// form wherever bounds meet (across slices, with wide colliders, after removals), and solids
// of a layer that meets nothing present stay out of the engine until a partner comes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics_world.hpp"

namespace hg::physics {
namespace {

ColliderDesc box(Vec3 size, Layer layer) {
    ColliderDesc d;
    d.shape = ShapeKind::Box;
    d.size = size;
    d.layer = layer;
    return d;
}
ColliderDesc ball(float radius, Layer layer) {
    ColliderDesc d;
    d.shape = ShapeKind::Sphere;
    d.radius = radius;
    d.layer = layer;
    return d;
}
Pose at(Vec3 p) { return {p, Quat::identity()}; }

int entriesOf(const PhysicsWorld& w, ObjectId id) {
    int n = 0;
    for (const ContactEvent& e : w.contacts()) n += w.owner(e.a) == id || w.owner(e.b) == id;
    return n;
}

// Balls dropped all along a wide ground, some straddling slice edges, all land and rest on it.
TEST(LaneBroadphase, EveryBallLandsOnAWideGround) {
    PhysicsWorld w;
    ObjectId ground = w.createObject(nullptr, at({0, -1, 0}));
    w.addCollider(ground, box({200, 2, 2}, Layer::Ground));
    std::vector<ObjectId> balls;
    for (int i = 0; i < 40; ++i) {
        ObjectId b =
            w.createObject(nullptr, at({-50.0f + 2.5f * static_cast<float>(i) + 0.97f, 1, 0}));
        w.addCollider(b, ball(0.3f, Layer::Debris));
        w.setBody(b, BodyDesc{});
        balls.push_back(b);
    }
    std::vector<int> landed(balls.size(), 0);
    for (int step = 0; step < 100; ++step) {
        w.step();
        for (std::size_t i = 0; i < balls.size(); ++i) landed[i] += entriesOf(w, balls[i]);
    }
    for (std::size_t i = 0; i < balls.size(); ++i) {
        EXPECT_GE(landed[i], 1) << "ball " << i;
        EXPECT_NEAR(w.pose(balls[i]).position.y, 0.3f, 0.05f) << "ball " << i;
    }
}

// A ball sliding along x over many slices keeps meeting the boxes it reaches.
TEST(LaneBroadphase, AMovingColliderMeetsWhatItReachesAcrossSlices) {
    PhysicsWorld w;
    for (int i = 0; i < 10; ++i) {
        ObjectId post = w.createObject(nullptr, at({static_cast<float>(i) * 3.0f, 0, 0}));
        w.addCollider(post, box({0.2f, 1, 1}, Layer::Unit));
    }
    ObjectId shell = w.createObject(nullptr, at({-2, 0, 0}));
    w.addCollider(shell, ball(0.2f, Layer::Missile));
    BodyDesc still;
    still.isKinematic = true;
    w.setBody(shell, still);
    int entries = 0;
    for (int step = 0; step < 320; ++step) {
        w.setPose(shell, at({-2.0f + 0.1f * static_cast<float>(step), 0, 0}));
        w.step();
        entries += entriesOf(w, shell);
    }
    EXPECT_EQ(entries, 10);
}

// Units meet missiles but neither units nor the ground: they have no engine objects until a
// missile comes, and give them back when it goes; the ground keeps its own while one flies.
TEST(LaneBroadphase, SolidsJoinTheEngineOnlyWithAPartner) {
    PhysicsWorld w;
    ObjectId ground = w.createObject(nullptr, at({0, -1, 0}));
    w.addCollider(ground, box({60, 2, 2}, Layer::Ground));
    for (int i = 0; i < 5; ++i) {
        ObjectId unit = w.createObject(nullptr, at({static_cast<float>(i), 0.5f, 0}));
        w.addCollider(unit, box({0.4f, 1, 0.4f}, Layer::Unit));
    }
    EXPECT_EQ(w.engineObjectCount(), 0u);
    ObjectId bomb = w.createObject(nullptr, at({2, 3, 0}));
    w.addCollider(bomb, ball(0.1f, Layer::Missile));
    w.setBody(bomb, BodyDesc{});
    EXPECT_EQ(w.engineObjectCount(), 7u);  // the ground, five units and the bomb
    int entries = 0;
    for (int step = 0; step < 100; ++step) {
        w.step();
        entries += entriesOf(w, bomb);
    }
    EXPECT_GE(entries, 1);
    EXPECT_NEAR(w.pose(bomb).position.y, 1.1f, 0.05f);  // on top of the unit below it
    w.destroyObject(bomb);
    EXPECT_EQ(w.engineObjectCount(), 0u);
}

// A layer that comes to meet another later brings its solids into the engine then.
TEST(LaneBroadphase, ChangingTheMatrixEngagesALayer) {
    PhysicsWorld w;
    ObjectId a = w.createObject(nullptr, at({0, 0, 0}));
    w.addCollider(a, box({1, 1, 1}, Layer::Unit));
    ObjectId b = w.createObject(nullptr, at({0.5f, 0, 0}));
    w.addCollider(b, box({1, 1, 1}, Layer::Unit));
    w.step();
    EXPECT_EQ(w.engineObjectCount(), 0u);
    EXPECT_TRUE(w.contacts().empty());
    w.setLayersCollide(Layer::Unit, Layer::Unit, true);
    EXPECT_EQ(w.engineObjectCount(), 2u);
    w.step();
    EXPECT_EQ(w.contacts().size(), 1u);
}

}  // namespace
}  // namespace hg::physics
