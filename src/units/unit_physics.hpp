#pragma once
// The few physics services the units, missiles, debris and drops use, in one place, so that the
// game logic reads as the design describes it (force at a point, kinematic flag, ray; the
// sphere query is in units/sphere_query.hpp).
#include "platform/math.hpp"
#include "platform/physics/physics_types.hpp"

namespace hg {

class GameObject;

// Sets the kinematic flag of the object's rigid body; an object without one is left alone.
void setKinematic(GameObject* object, bool kinematic);

// Adds a force for one physics step at a world point of the object's rigid body.
void addForceAtPosition(GameObject* object, const Vec3& force, const Vec3& worldPoint);

// The first collider along a ray; colliders that contain the origin are ignored.
struct UnitRayHit {
    GameObject* object = nullptr;
    float distance = 0;
};
bool raycastObject(const Vec3& origin, const Vec3& direction, float maxDistance, UnitRayHit& hit);

// Scene set-up: a collider of the given shape on an object, and its rigid body.
void addCollider(GameObject* object, const physics::ColliderDesc& desc);
void addBody(GameObject* object, const physics::BodyDesc& desc);

}  // namespace hg
