#pragma once
// Plain value types of the physics layer. Nothing here depends on the physics engine, so game
// code and tests can use them freely.
#include <cstdint>

#include "platform/math.hpp"

namespace hg::physics {

// Collision layer of a collider; a fixed matrix (PhysicsWorld::layersCollide) decides which
// layers pair up. Units never pair with units or the ground, which keeps a dense lane cheap.
enum class Layer : std::uint8_t { Default, Ground, Unit, Missile, Trigger, Debris };
inline constexpr int layerCount = 6;
inline constexpr std::uint32_t layerBit(Layer layer) { return 1u << static_cast<unsigned>(layer); }
inline constexpr std::uint32_t allLayers = (1u << layerCount) - 1u;

// Team of a collider for the team queries: a small number the world's user gives (the runtime
// numbers the tags it is asked about), 0 for none.
using Team = std::uint8_t;
inline constexpr Team noTeam = 0;
inline constexpr int teamCount = 8;  // teams 1..teamCount-1

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// One collider of an object, in the object's own axes; lengths are already in world scale.
struct ColliderDesc {
    ShapeKind shape = ShapeKind::Box;
    Vec3 center;             // offset of the shape from the object's pivot
    Vec3 size{1, 1, 1};      // box: edge lengths
    float radius = 0.5f;     // sphere and capsule
    float height = 2.0f;     // capsule: length along its axis, both caps included
    int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
    bool isTrigger = false;  // reports entries and pushes nothing
    Layer layer = Layer::Default;
};

// The rigid body of an object. A kinematic body follows its object like a body-less collider.
struct BodyDesc {
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    bool planar = false;        // locked to the z = 0 plane: moves along x/y, turns about z only
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
};

// World position and rotation of an object's pivot.
struct Pose {
    Vec3 position;
    Quat rotation;
    bool operator==(const Pose& o) const {
        return position == o.position && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
               rotation.z == o.rotation.z && rotation.w == o.rotation.w;
    }
    bool operator!=(const Pose& o) const { return !(*this == o); }
};

// Handles with a generation count: a handle to a removed object or collider reads as absent.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names anything
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId& o) const {
        return index == o.index && generation == o.generation;
    }
};

struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ColliderId& o) const {
        return index == o.index && generation == o.generation;
    }
};

// Which colliders a query sees.
struct QueryFilter {
    std::uint32_t layers = allLayers;  // bit set of layerBit()
    bool triggers = true;              // include trigger colliders
};

// One collider met by an overlap query.
struct ColliderHit {
    ColliderId collider;
    void* object = nullptr;  // user pointer of the collider's object
    void* user = nullptr;    // user pointer of the collider itself
};

// First collider met by a ray.
struct RayHit {
    ColliderId collider;
    void* object = nullptr;
    void* user = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

enum class ContactKind : std::uint8_t { Trigger, Collision };

// Two colliders that started touching in the last step. Each pair is reported once, until they
// separate; the receivers are both sides (a sees b, b sees a).
struct ContactEvent {
    ContactKind kind = ContactKind::Collision;  // Trigger when either side is a trigger
    ColliderId a, b;
    void* objectA = nullptr;
    void* objectB = nullptr;
    void* userA = nullptr;
    void* userB = nullptr;
    Vec3 point;   // a contact point in world space
    Vec3 normal;  // contact normal, pointing from b towards a
};

}  // namespace hg::physics
