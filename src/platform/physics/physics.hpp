#pragma once
// The runtime's physics: a PhysicsWorld kept in step with the objects' colliders, bodies and
// transforms, and the queries game code uses. Each physics step (after every fixedUpdate) the
// system pushes moved transforms and scales into the world, steps it, writes the dynamic
// bodies' poses back and delivers trigger and collision entries to the objects' behaviours.
#include <memory>
#include <vector>

#include "platform/math.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/physics/world_pose_cache.hpp"
#include "platform/runtime.hpp"

namespace hg {

class Collider;
class GameObject;
class Rigidbody;
class TagName;
namespace physics {
class PhysicsWorld;
}

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// Queries for game code; they see colliders where the last physics step left them.
class Physics {
public:
    // One entry per collider whose shape meets the sphere (triggers included by default).
    static std::vector<Collider*> overlapSphere(const Vec3& centre, float radius,
                                                const physics::QueryFilter& filter = {});
    static void overlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                              const physics::QueryFilter& filter = {});  // replaces out's contents
    // The objects of the colliders that meet the sphere, one entry per collider in the order
    // overlapSphere gives them, appended to out.
    static void overlapSphereObjects(const Vec3& centre, float radius,
                                     std::vector<GameObject*>& out,
                                     const physics::QueryFilter& filter = {});
    // The objects tagged `tag` among those overlapSphereObjects gives, in the same order
    // (replaces out's contents). The colliders are indexed by their objects' tags, so the query
    // reads only those of that tag; the index follows every tag change at once.
    static void overlapSphereTagged(const Vec3& centre, float radius, const TagName& tag,
                                    std::vector<GameObject*>& out,
                                    const physics::QueryFilter& filter = {});
    // Of the objects overlapSphereTagged gives that `accept` takes (nullptr: all), the one whose
    // position is nearest to `centre` by straight-line distance, ties going to the one
    // overlapSphereTagged lists first: what scanning its answer nearest first finds, without
    // reading every tagged collider in range. Positions are those the physics world holds
    // (the transforms as pushed before the last step, or synced since). nullptr: none.
    using AcceptObject = bool (*)(const GameObject& object, const void* context);
    static GameObject* nearestTagged(const Vec3& centre, float radius, const TagName& tag,
                                     AcceptObject accept = nullptr, const void* context = nullptr,
                                     const physics::QueryFilter& filter = {});
    // The first collider along the ray; colliders that contain the origin are ignored.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        RaycastHit& hit, const physics::QueryFilter& filter = {});
    static Vec3 gravity();
    static void setGravity(const Vec3& gravity);
    static void setLayersCollide(physics::Layer a, physics::Layer b, bool collide);
};

class PhysicsSystem : public RuntimeSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void fixedStep(float dt) override;
    void tagChanged(GameObject& object) override;
    physics::PhysicsWorld& world();
    // Lets colliders and bodies enabled since the last step enter the world now.
    void flush();

    // Called by the components.
    void enable(Collider& c);
    void disable(Collider& c);
    void reshape(Collider& c);
    void enable(Rigidbody& b);
    void disable(Rigidbody& b);
    void reconfigure(Rigidbody& b);           // kinematic flag or settings changed
    void syncPose(const GameObject& object);  // the world takes the transform's pose now

    void overlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                       const physics::QueryFilter& filter);
    void overlapSphereObjects(const Vec3& centre, float radius, std::vector<GameObject*>& out,
                              const physics::QueryFilter& filter);
    void overlapSphereTagged(const Vec3& centre, float radius, const TagName& tag,
                             std::vector<GameObject*>& out, const physics::QueryFilter& filter);
    GameObject* nearestTagged(const Vec3& centre, float radius, const TagName& tag,
                              Physics::AcceptObject accept, const void* context,
                              const physics::QueryFilter& filter);
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 const physics::QueryFilter& filter);

private:
    struct Entry {
        GameObject* object = nullptr;
        physics::ObjectId id;
        Vec3 scale;
        std::vector<Collider*> colliders;
        Rigidbody* body = nullptr;
        physics::Pose givenPose;  // what pushTransforms last gave the world, while poseGiven
        bool poseGiven = false;   // false once anything else may have moved it in the world
    };
    static constexpr std::size_t kPrefetchFrom = 512;   // entries: a crowd beyond the caches
    static constexpr std::size_t kTransformsAhead = 6;  // entries between a prefetch and its use
    static void prefetchTransform(const GameObject* object);
    // The world's setPose, from anywhere but pushTransforms.
    void setPose(physics::ObjectId id, const physics::Pose& pose);
    physics::ObjectId objectFor(GameObject& object);
    // The world's team for objects of a tag; the first query for a tag gives it the next free
    // team (noTeam once the teams are spent: such a query filters a whole sphere query).
    physics::Team teamOfTag(std::uint32_t tagId) const;
    physics::Team indexTag(std::uint32_t tagId);
    void releaseIfEmpty(physics::ObjectId id);
    void enter(Collider& c);
    void enter(Rigidbody& b);
    void pushTransforms();
    void pullBodies();
    void deliverContacts();

    std::unique_ptr<physics::PhysicsWorld> world_;
    std::vector<Entry> entries_;  // by object slot of the world
    // Beside entries_, one for each: the pose of an object under others as last read, with what it
    // came from. Kept apart, as most objects (every unit) have no parent: the entries that every
    // step reads in a row stay small.
    std::vector<WorldPoseCache> worldPoses_;
    std::vector<Collider*> pendingColliders_;
    std::vector<Rigidbody*> pendingBodies_;
    std::vector<Collider*> enteringColliders_;  // flush's batch
    std::vector<Rigidbody*> enteringBodies_;
    std::vector<physics::ContactEvent> events_;
    std::vector<physics::ColliderHit> hits_;
    std::vector<void*> objects_;
    std::vector<GameObject*> tagged_;       // nearestTagged's answer to scan, without a team
    std::vector<physics::Team> teamOfTag_;  // by tag id
    physics::Team nextTeam_ = 1;
};

}  // namespace hg
