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

// The local box grown by the margin, turned and moved by `t`: each half length of the result is
// the half lengths weighted by the absolute rotation's row.
void BodyShape::boundsAt(const btTransform& t, btVector3& low, btVector3& high) const {
    btVector3 half(0, 0, 0), middle(0, 0, 0);
    if (m_children.size() != 0) {
        half = btScalar(0.5) * (m_localAabbMax - m_localAabbMin);
        middle = btScalar(0.5) * (m_localAabbMax + m_localAabbMin);
    }
    const btScalar margin = btCompoundShape::getMargin();
    half += btVector3(margin, margin, margin);
    const btMatrix3x3 turn = t.getBasis().absolute();
    const btVector3 centre = t(middle);
    const btVector3 reach = half.dot3(turn[0], turn[1], turn[2]);
    low = centre - reach;
    high = centre + reach;
}

bool BodyShape::sweptBounds(const btCollisionObject& body, bool continuous, btVector3& low,
                            btVector3& high) const {
    if (m_children.size() == 0 || body.isStaticOrKinematicObject() ||
        body.getInternalType() != btCollisionObject::CO_RIGID_BODY)
        return false;
    const btScalar gap = gContactBreakingThreshold;
    const btVector3 widen(gap, gap, gap);
    boundsAt(body.getWorldTransform(), low, high);
    low -= widen;
    high += widen;
    if (continuous) {
        btVector3 nextLow, nextHigh;
        boundsAt(body.getInterpolationWorldTransform(), nextLow, nextHigh);
        nextLow -= widen;
        nextHigh += widen;
        low.setMin(nextLow);
        high.setMax(nextHigh);
    }
    // The engine takes no bounds this large (a body flung far away): it handles those itself.
    return (high - low).length2() < btScalar(1e12);
}

}  // namespace hg::physics::engine
