#pragma once
// Exact geometry of the three collider shapes in world space: bounds, sphere overlap and ray
// tests. Queries use these instead of the physics engine's general convex tests, which are
// several times slower per candidate.
#include "platform/physics/physics_types.hpp"

namespace hg::physics {

struct Aabb {
    Vec3 min;
    Vec3 max;
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

// A collider placed in the world.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center;       // world centre of the shape
    Vec3 axes[3];      // box: its local x, y, z axes in world space
    Vec3 half;         // box: half edge lengths
    float radius = 0;  // sphere, capsule
    Vec3 a, b;         // capsule: ends of its core segment (equal for a sphere-like capsule)
    Aabb bounds;
};

// Half lengths and radii below this are raised to it, so that no shape is degenerate.
inline constexpr float minExtent = 1e-4f;

// What a placed shape owes to its rotation alone: an object that only moved has its shapes
// placed again from this, by the same arithmetic, so the result is the same to the bit.
struct ShapeFrame {
    Quat rotation;
    Vec3 offset;  // the turned centre offset
    Vec3 along;   // the turned half core segment (capsules, spheres)
    Vec3 extent;  // half size of the bounds
};

WorldShape placeShape(const Pose& pose, const ColliderDesc& desc, ShapeFrame* frame = nullptr);
// The same into a shape placed before (whatever it was), every field of it written.
void placeShapeInto(WorldShape& shape, const Pose& pose, const ColliderDesc& desc,
                    ShapeFrame* frame = nullptr);
// A shape placed with `frame` moved to put its object's pivot at `position`. Inline: the index
// moves most of its shapes every step, and its callers compute the same bounds beside it.
inline void moveShape(WorldShape& shape, const ShapeFrame& frame, const Vec3& position) {
    shape.center = position + frame.offset;
    if (shape.kind == ShapeKind::Box) {
        shape.a = shape.b = shape.center;
    } else {
        shape.a = shape.center - frame.along;
        shape.b = shape.center + frame.along;
    }
    shape.bounds = {shape.center - frame.extent, shape.center + frame.extent};
}

// Volume of the shape, used to weigh the centres of a body's colliders.
float shapeVolume(const ColliderDesc& desc);

// True when the solid shape and the solid sphere share at least a point.
bool sphereMeets(const WorldShape& shape, const Vec3& centre, float radius);

// True when the two solid shapes share at least a point.
bool shapesOverlap(const WorldShape& a, const WorldShape& b);
// What shapesOverlap answers for a box and a sphere or capsule, and the search alone that it
// consults only where its quick bounds leave the answer open (tests compare the two).
bool boxMeetsRound(const WorldShape& box, const WorldShape& round);
bool boxMeetsRoundBySearch(const WorldShape& box, const WorldShape& round);

// True when the point lies inside the shape or on its surface.
bool containsPoint(const WorldShape& shape, const Vec3& point);

// Ray from outside the shape: the entry distance along the unit direction, at most maxDistance.
// A ray whose origin lies inside the shape (or on its surface) never hits it.
bool rayHits(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance,
             float& distance, Vec3& normal);

}  // namespace hg::physics
