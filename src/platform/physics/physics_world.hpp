#pragma once
// The physics world: rigid bodies, box/sphere/capsule colliders, triggers, contact entries and
// queries. The engine behind it stays inside the .cpp files of this folder; callers see only the
// value types of physics_types.hpp and opaque user pointers (the runtime passes its objects).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/physics/physics_types.hpp"
#include "platform/time.hpp"

namespace hg::physics {

class PhysicsWorld {
public:
    // `capacity` is a size the world reports until its engine objects outgrow it (it doubles).
    explicit PhysicsWorld(int capacity = 16384);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Objects: a pose with colliders and at most one body ------------------------------
    ObjectId createObject(void* user, const Pose& pose);
    void destroyObject(ObjectId id);  // takes its colliders and body out of the world
    ObjectId findObject(const void* user) const;
    bool contains(ObjectId id) const;
    bool isEmpty(ObjectId id) const;  // no collider and no body
    void* user(ObjectId id) const;
    Pose pose(ObjectId id) const;
    // Moves the object; colliders and kinematic bodies follow, a dynamic body is teleported
    // (keeping its velocity) unless the pose is within rounding of where the body already is.
    void setPose(ObjectId id, const Pose& pose);
    // The team of the object's colliders (noTeam: none), for overlapSphereTeamObjects.
    void setTeam(ObjectId id, Team team);
    Team team(ObjectId id) const;

    // --- Colliders ------------------------------------------------------------------------
    ColliderId addCollider(ObjectId id, const ColliderDesc& desc, void* user = nullptr);
    void setCollider(ColliderId id, const ColliderDesc& desc);
    void removeCollider(ColliderId id);
    bool contains(ColliderId id) const;
    ObjectId owner(ColliderId id) const;
    void* user(ColliderId id) const;

    // --- Bodies ---------------------------------------------------------------------------
    void setBody(ObjectId id, const BodyDesc& desc);  // adds or changes the object's body
    void removeBody(ObjectId id);
    bool hasBody(ObjectId id) const;
    bool isDynamic(ObjectId id) const;  // has a body that is not kinematic
    Vec3 velocity(ObjectId id) const;
    void setVelocity(ObjectId id, const Vec3& velocity);
    Vec3 angularVelocity(ObjectId id) const;  // radians per second
    void setAngularVelocity(ObjectId id, const Vec3& velocity);
    // Forces act during the next step only: velocity changes by force × step / mass. A force
    // away from the centre of mass also turns the body. Kinematic bodies ignore forces.
    void addForce(ObjectId id, const Vec3& force);
    void addForceAtPosition(ObjectId id, const Vec3& force, const Vec3& worldPoint);

    // --- Stepping -------------------------------------------------------------------------
    void step(float dt = Time::fixedDeltaTime);
    // Entries of the last step, in a repeatable order. A handler that removes colliders makes
    // later events name absent colliders: check contains() before delivering each one.
    const std::vector<ContactEvent>& contacts() const;
    // Dynamic objects whose pose the last step changed.
    const std::vector<ObjectId>& movedBodies() const;

    // --- Queries (they see colliders where the last step or setPose left them) ------------
    // One entry per collider whose shape meets the sphere.
    std::vector<ColliderHit> overlapSphere(const Vec3& centre, float radius,
                                           const QueryFilter& filter = {}) const;
    void overlapSphere(const Vec3& centre, float radius, std::vector<ColliderHit>& out,
                       const QueryFilter& filter = {}) const;
    // The same, giving only the user pointer of each collider's object (replaces out's contents).
    void overlapSphereObjects(const Vec3& centre, float radius, std::vector<void*>& out,
                              const QueryFilter& filter = {}) const;
    // What overlapSphereObjects gives, less the colliders of objects of other teams (in the
    // same order), found without reading those.
    void overlapSphereTeamObjects(const Vec3& centre, float radius, Team team,
                                  std::vector<void*>& out, const QueryFilter& filter = {}) const;
    // Of the objects overlapSphereTeamObjects gives that `accept` takes (nullptr: all), the one
    // whose pose is nearest to `centre`, ties going to the one listed first; nullptr: none.
    // Its cost does not grow with the number of the team's colliders in range.
    using AcceptObject = bool (*)(void* object, const void* context);
    void* nearestTeamObject(const Vec3& centre, float radius, Team team, AcceptObject accept,
                            const void* context, const QueryFilter& filter = {}) const;
    // The first collider along the ray; colliders that contain the origin are ignored.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
                 const QueryFilter& filter = {}) const;

    // --- Settings -------------------------------------------------------------------------
    void setGravity(const Vec3& gravity);
    Vec3 gravity() const;
    void setLayersCollide(Layer a, Layer b, bool collide);
    bool layersCollide(Layer a, Layer b) const;

    // --- Diagnostics ----------------------------------------------------------------------
    std::size_t objectCount() const;
    std::size_t colliderCount() const;
    std::size_t engineObjectCount() const;  // collision objects inside the engine's world
    std::size_t capacity() const;
    std::size_t touchingPairs() const;  // pairs the contact tracker holds as touching

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hg::physics
