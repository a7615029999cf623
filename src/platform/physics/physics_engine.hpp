#pragma once
// The rigid-body engine under PhysicsWorld, behind types of our own: this header names no
// engine type, so only physics_engine.cpp includes the engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/shape_math.hpp"

namespace hg::physics::engine {

struct Shape;  // one collider's engine shape
struct Solid;  // one engine collision object: a collider's own, or a dynamic body

// A contact point the engine keeps between two solids. For a collider's own solid `collider` is
// its slot; for a body it is -1 and `child` is the index of the part within the body.
struct ContactPoint {
    int colliderA = -1, colliderB = -1;
    int childA = -1, childB = -1;
    std::uint32_t objectA = 0, objectB = 0;
    float distance = 0;
    Vec3 point;   // on b
    Vec3 normal;  // from b towards a
};

class Engine {
public:
    explicit Engine(int capacity);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Shape* createShape(const ColliderDesc& desc);
    void destroyShape(Shape* shape);  // only once no solid uses it

    // A kinematic collision object for one solid collider; `offset` is its centre in the
    // object's axes. (Triggers need no engine object: PhysicsWorld tests them itself.)
    Solid* addSolo(Shape* shape, const Pose& pose, const Vec3& offset, Layer layer,
                   std::uint32_t objectSlot, std::uint32_t colliderSlot);
    // Moves it; the broadphase sees `bounds` (the shape's exact bounds) at the next step.
    void moveSolo(Solid* solo, const Pose& pose, const Vec3& offset, const Aabb& bounds);
    void removeSolo(Solid* solo);

    // A dynamic body of shapes placed at offsets from its centre of mass, which is at `centre`.
    struct Part {
        Shape* shape;
        Vec3 offset;
    };
    Solid* addBody(const std::vector<Part>& parts, const BodyDesc& desc, const Pose& centre,
                   Layer layer, std::uint32_t objectSlot, const Vec3& velocity,
                   const Vec3& angular);
    void removeBody(Solid* body, Vec3& velocity, Vec3& angular);  // reports its last velocities
    Pose bodyCentre(const Solid* body) const;
    bool bodyAwake(const Solid* body) const;
    // Ask the memory for what bodyAwake and bodyCentre read, in two stages: the solid, then
    // (once it is at hand) its engine object. They read nothing that decides anything.
    static void prefetchSolid(const Solid* body);
    static void prefetchBodyObject(const Solid* body);
    void teleportBody(Solid* body, const Pose& centre);
    Vec3 velocity(const Solid* body) const;
    void setVelocity(Solid* body, const Vec3& velocity);
    Vec3 angularVelocity(const Solid* body) const;
    void setAngularVelocity(Solid* body, const Vec3& velocity);
    void applyForce(Solid* body, const Vec3& force, const Vec3& worldPoint);

    void setGravity(const Vec3& gravity);
    Vec3 gravity() const;
    // The layer matrix; a change re-files every solid, so set it up before filling the world.
    void setLayersCollide(Layer a, Layer b, bool collide);
    bool layersCollide(Layer a, Layer b) const;

    void step(float dt);
    void contactPoints(std::vector<ContactPoint>& out) const;  // replaces out's contents

    std::size_t solidCount() const;
    std::size_t capacity() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hg::physics::engine
