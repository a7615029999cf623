/*
 * Wraps the platform's rigid body, collider and ray calls in functions that take game objects. The
 * kinematic and force calls tolerate a null object or one without a body, while the two set-up
 * functions need a real object.
 */
#include "units/unit_physics.hpp"

#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace hg {

void setKinematic(GameObject* object, bool kinematic) {
    if (!object) return;
    if (Rigidbody* body = object->getComponent<Rigidbody>()) body->setKinematic(kinematic);
}

void addForceAtPosition(GameObject* object, const Vec3& force, const Vec3& worldPoint) {
    if (!object) return;
    if (Rigidbody* body = object->getComponent<Rigidbody>())
        body->addForceAtPosition(force, worldPoint);
}

bool raycastObject(const Vec3& origin, const Vec3& direction, float maxDistance, UnitRayHit& hit) {
    RaycastHit h;
    // On a miss `hit` is left as it was, so its fields count only when the result is true.
    if (!Physics::raycast(origin, direction, maxDistance, h)) return false;
    hit.object = h.gameObject;
    hit.distance = h.distance;
    return true;
}

void addCollider(GameObject* object, const physics::ColliderDesc& desc) {
    Collider::add(*object, desc);
}

void addBody(GameObject* object, const physics::BodyDesc& desc) {
    auto* body = object->getComponent<Rigidbody>();
    // A body already present is reused and its settings overwritten, so the object does not get a
    // second one.
    if (!body) body = object->addComponent<Rigidbody>();
    body->mass = desc.mass;
    body->useGravity = desc.useGravity;
    body->planar = desc.planar;
    body->drag = desc.drag;
    body->angularDrag = desc.angularDrag;
    body->setKinematic(desc.isKinematic);
    body->refresh();
}

}  // namespace hg
