#pragma once
// Two pieces of the engine's per-body work in a step, done with fewer instructions than the
// engine's own general code and giving the same values to the bit (tests compare both on
// random bodies): the damping of velocities and the bounds a moving body gives the broadphase.
// Engine side: only the .cpp files of this folder that talk to the engine include it.
#include <btBulletDynamicsCommon.h>

namespace hg::physics::engine {

// What btRigidBody::applyDamping does to a body without the engine's additional damping (none
// of ours has it): each velocity scaled by (1 − damping) to the power of the step. The powers
// of the few dampings in use are kept instead of being worked out twice per body and step.
class Damping {
public:
    void apply(btRigidBody& body, btScalar dt);

private:
    btScalar factor(btScalar damping, btScalar dt);

    static constexpr int kept = 4;
    struct Power {
        btScalar damping = 0, dt = 0, factor = 1;
    };
    Power powers_[kept];
    int used_ = 0, next_ = 0;
};

// A body's compound shape that also works out the bounds btCollisionWorld::updateSingleAabb
// hands the broadphase for it, by the same arithmetic as the engine's virtual calls.
class BodyShape : public btCompoundShape {
public:
    BodyShape() : btCompoundShape(false) {}
    // btCompoundShape::getAabb at `t`.
    void boundsAt(const btTransform& t, btVector3& low, btVector3& high) const;
    // The bounds of a moving body of this shape: at its transform, joined with those at its
    // interpolation transform when `continuous`, widened by the contact threshold. False when
    // the engine would not take them as they are (no parts, too large): let it do its own then.
    bool sweptBounds(const btCollisionObject& body, bool continuous, btVector3& low,
                     btVector3& high) const;
};

}  // namespace hg::physics::engine
