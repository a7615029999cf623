#include "platform/physics/body_step.hpp"

#include <algorithm>

namespace hg::physics::engine {

// --- Damping -------------------------------------------------------------------------------

btScalar Damping::factor(btScalar damping, btScalar dt) {
    for (int i = 0; i < used_; ++i) {
        if (powers_[i].damping == damping && powers_[i].dt == dt) return powers_[i].factor;
    }
    Power& p = powers_[next_];
    p = {damping, dt, btPow(btScalar(1) - damping, dt)};
    next_ = (next_ + 1) % kept;
    used_ = std::min(used_ + 1, kept);
    return p.factor;
}

void Damping::apply(btRigidBody& body, btScalar dt) {
    btScalar linear = factor(body.getLinearDamping(), dt);
    btScalar angular = factor(body.getAngularDamping(), dt);
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

// --- Bounds of a moving body ---------------------------------------------------------------

void BodyShape::boundsAt(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    btVector3 localHalfExtents = btScalar(0.5) * (m_localAabbMax - m_localAabbMin);
    btVector3 localCenter = btScalar(0.5) * (m_localAabbMax + m_localAabbMin);
    if (m_children.size() == 0) {
        localHalfExtents.setValue(0, 0, 0);
        localCenter.setValue(0, 0, 0);
    }
    btScalar margin = btCompoundShape::getMargin();
    localHalfExtents += btVector3(margin, margin, margin);
    btMatrix3x3 absolute = t.getBasis().absolute();
    btVector3 center = t(localCenter);
    btVector3 extent = localHalfExtents.dot3(absolute[0], absolute[1], absolute[2]);
    aabbMin = center - extent;
    aabbMax = center + extent;
}

bool BodyShape::sweptBounds(const btCollisionObject& body, bool continuous, btVector3& aabbMin,
                            btVector3& aabbMax) const {
    if (m_children.size() == 0 || body.isStaticOrKinematicObject() ||
        body.getInternalType() != btCollisionObject::CO_RIGID_BODY)
        return false;
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    boundsAt(body.getWorldTransform(), aabbMin, aabbMax);
    aabbMin -= threshold;
    aabbMax += threshold;
    if (continuous) {
        btVector3 sweptMin, sweptMax;
        boundsAt(body.getInterpolationWorldTransform(), sweptMin, sweptMax);
        sweptMin -= threshold;
        sweptMax += threshold;
        aabbMin.setMin(sweptMin);
        aabbMax.setMax(sweptMax);
    }
    return (aabbMax - aabbMin).length2() < btScalar(1e12);
}

}  // namespace hg::physics::engine
