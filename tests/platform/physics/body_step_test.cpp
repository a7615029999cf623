// The engine's per-body work done our way gives the engine's own values to the bit: the
// damping of velocities, and the bounds a moving body hands the broadphase, on random bodies.
#include "platform/physics/body_step.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/lane_broadphase.hpp"

namespace hg::physics::engine {
namespace {

// Comparing bytes tells 0 from -0, which == would not. The fourth float of a btVector3 is left out
// because it is not part of the vector's value.
bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// The fixed seed repeats the same bodies on each run, and since each test makes its own Random,
// adding draws to one test does not change another.
struct Random {
    std::mt19937 engine{20261225};
    float in(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); }
    btVector3 vector(float reach) {
        return {in(-reach, reach), in(-reach, reach), in(-reach, reach)};
    }
    btQuaternion rotation() {
        btQuaternion q(in(-1, 1), in(-1, 1), in(-1, 1), in(-1, 1));
        // A quaternion of almost no length has no usable direction to normalise, so the identity
        // takes its place.
        return q.length2() < 1e-6f ? btQuaternion::getIdentity() : q.normalized();
    }
    btTransform transform(float reach) { return btTransform(rotation(), vector(reach)); }
};

// A few parts of each kind at random offsets, as a body of several colliders has them.
std::vector<std::unique_ptr<btCollisionShape>> addParts(BodyShape& shape, Random& r, int count,
                                                        float size) {
    // The shape is given raw pointers to these parts, so the caller must keep the returned vector
    // for as long as it uses the shape.
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    for (int i = 0; i < count; ++i) {
        int kind = r.pick(3);
        if (kind == 0)
            parts.push_back(std::make_unique<btBoxShape>(
                btVector3(r.in(0.01f, size), r.in(0.01f, size), r.in(0.01f, size))));
        else if (kind == 1)
            parts.push_back(std::make_unique<btSphereShape>(r.in(0.01f, size)));
        else
            parts.push_back(std::make_unique<btCapsuleShape>(r.in(0.01f, size), r.in(0, size)));
        // About half of the parts are only shifted and the rest are turned as well, so both kinds
        // of child transform occur.
        btTransform at = r.pick(2) ? btTransform(btQuaternion::getIdentity(), r.vector(size))
                                   : r.transform(size);
        shape.addChildShape(at, parts.back().get());
    }
    return parts;
}

TEST(Damping, ScalesVelocitiesAsTheEngineDoes) {
    Random r;
    btBoxShape box(btVector3(0.1f, 0.1f, 0.1f));
    // More dampings than the kept powers, and repeated ones, so that kept and replaced
    // powers are both used.
    const float dampings[] = {0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f};
    // One Damping serves all rounds, so that powers kept from earlier rounds are met again by
    // later bodies.
    Damping damping;
    for (int i = 0; i < 2000; ++i) {
        // The periods 3, 5 and 7 mix repeated and fresh values. In round 6 linear is random and
        // angular is dampings[3] = 0.5; in round 7 linear is 1, angular is 0 and only the time
        // step is random.
        float linear = i % 3 ? dampings[i % 6] : r.in(0, 1);
        float angular = i % 5 ? dampings[(i + 3) % 6] : r.in(0, 1);
        float dt = i % 7 ? 0.02f : r.in(0.001f, 0.1f);
        btVector3 v = r.vector(50), w = r.vector(20);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, btVector3(1, 1, 1));
        btRigidBody theirs(info), ours(info);
        // Both bodies get identical settings and velocities, so a difference afterwards can only
        // come from the damping.
        for (btRigidBody* b : {&theirs, &ours}) {
            b->setDamping(linear, angular);
            b->setLinearVelocity(v);
            b->setAngularVelocity(w);
        }
        theirs.applyDamping(dt);
        damping.apply(ours, dt);
        ASSERT_TRUE(sameBits(ours.getLinearVelocity(), theirs.getLinearVelocity())) << i;
        ASSERT_TRUE(sameBits(ours.getAngularVelocity(), theirs.getAngularVelocity())) << i;
    }
}

TEST(BodyShape, BoundsAtATransformAreTheEngines) {
    Random r;
    for (int i = 0; i < 500; ++i) {
        BodyShape shape;
        // Only held to keep the child shapes alive while the bounds are computed.
        auto parts = addParts(shape, r, 1 + r.pick(3), 1.0f);
        // The margin widens the engine's bounds too, so a quarter of the shapes set one of their
        // own.
        if (i % 4 == 0) shape.setMargin(r.in(0, 0.05f));
        for (int k = 0; k < 8; ++k) {
            btTransform t = k == 0 ? btTransform::getIdentity() : r.transform(40);
            btVector3 wantMin, wantMax, gotMin, gotMax;
            shape.getAabb(t, wantMin, wantMax);
            shape.boundsAt(t, gotMin, gotMax);
            ASSERT_TRUE(sameBits(gotMin, wantMin)) << i << " " << k;
            ASSERT_TRUE(sameBits(gotMax, wantMax)) << i << " " << k;
        }
    }
}

// A world whose broadphase keeps the bounds it is given, to read what the engine hands it.
struct World {
    // Each member takes pointers to ones declared above it, so this order must stay: construction
    // follows it and destruction runs backwards, ending the world first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    LaneBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

TEST(BodyShape, SweptBoundsAreWhatTheEngineHandsTheBroadphase) {
    Random r;
    World w;
    for (int i = 0; i < 600; ++i) {
        bool continuous = i % 5 != 0;
        // The engine reads this flag from the world while sweptBounds gets it as an argument, so
        // both must be given the same value.
        w.world.getDispatchInfo().m_useContinuous = continuous;
        BodyShape shape;
        auto parts = addParts(shape, r, 1 + r.pick(3), 0.5f);
        btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape));
        // Adding the body gives it the broadphase proxy that updateSingleAabb writes to and that
        // is read below.
        w.world.addRigidBody(&body);
        body.setWorldTransform(r.transform(30));
        // Mostly a short step ahead, as a prediction is; sometimes anywhere.
        btTransform ahead = i % 3 ? r.transform(30)
                                  : btTransform(body.getWorldTransform().getRotation() *
                                                    btQuaternion(btVector3(0, 0, 1), r.in(-1, 1)),
                                                body.getWorldTransform().getOrigin() + r.vector(1));
        // With the continuous flag on, the engine's bounds cover the body both at its world
        // transform and at this one.
        body.setInterpolationWorldTransform(ahead);
        w.world.updateSingleAabb(&body);
        btVector3 lo, hi;
        ASSERT_TRUE(shape.sweptBounds(body, continuous, lo, hi)) << i;
        const btBroadphaseProxy* proxy = body.getBroadphaseHandle();
        EXPECT_TRUE(sameBits(lo, proxy->m_aabbMin)) << i;
        EXPECT_TRUE(sameBits(hi, proxy->m_aabbMax)) << i;
        // The body and its shape end with this round, so the world must let go of them first.
        w.world.removeRigidBody(&body);
    }
}

// In each case sweptBounds returns false, which leaves the bounds to the engine, so lo and hi are
// not looked at.
TEST(BodyShape, LeavesToTheEngineWhatItWouldNotTakeAsItIs) {
    btVector3 lo, hi;
    // A shape without parts has no extent to give bounds for.
    BodyShape empty;
    btRigidBody loose(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &empty));
    EXPECT_FALSE(empty.sweptBounds(loose, true, lo, hi));

    // The box is 2e6 wide, so its squared diagonal is about 4e12. That is over the 1e12 up to
    // which Bullet accepts the bounds of a moving body.
    btBoxShape huge(btVector3(1e6f, 1, 1));
    BodyShape large;
    large.addChildShape(btTransform::getIdentity(), &huge);
    btRigidBody big(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &large));
    EXPECT_FALSE(large.sweptBounds(big, true, lo, hi));

    btBoxShape small(btVector3(0.1f, 0.1f, 0.1f));
    BodyShape part;
    part.addChildShape(btTransform::getIdentity(), &small);
    // Mass 0 is what makes a body static in Bullet; the same shape with mass 1 would count as
    // moving.
    btRigidBody still(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &part));
    EXPECT_FALSE(part.sweptBounds(still, true, lo, hi));  // static: the engine's own rules
}

}  // namespace
}  // namespace hg::physics::engine
