/*
 * Ties collider components to the physics system and turns their fields into shape descriptions.
 * Enabling and disabling hand the collider to the system, while refresh asks for a reshape only
 * once it has an id. For a description, worldDesc lets the subclass fill in its kind and raw sizes
 * through describe, then adds the shared fields and applies the scale.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace hg {
namespace {

float component(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

PhysicsSystem* systemIfAny() {
    return Runtime::exists() ? &Runtime::current().system<PhysicsSystem>() : nullptr;
}

}  // namespace

// Leaves id_ and pending_ at their defaults; with a copied id, refreshing the clone would pass on
// the original's id.
Collider::Collider(const Collider& other)
    : Component(other), center(other.center), isTrigger(other.isTrigger), layer(other.layer) {}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->getComponent<Rigidbody>() : nullptr;
}

void Collider::refresh() {
    if (PhysicsSystem* s = systemIfAny(); s && id_) s->reshape(*this);
}

physics::ColliderDesc Collider::worldDesc(const Vec3& scale) const {
    physics::ColliderDesc d;
    describe(d);
    d.center = center.scaled(scale);
    d.isTrigger = isTrigger;
    d.layer = layer;
    // Sizes take the scale without its sign, since a mirrored object is no smaller; the centre
    // above keeps the sign and so moves to the other side.
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (d.shape) {
        case physics::ShapeKind::Box:
            d.size = Vec3{std::fabs(d.size.x), std::fabs(d.size.y), std::fabs(d.size.z)}.scaled(s);
            break;
        case physics::ShapeKind::Sphere:
            d.radius = std::fabs(d.radius) * std::max({s.x, s.y, s.z});
            break;
        // The height follows the capsule's own axis, the radius the larger of the other two. With
        // direction 1, height 2, radius 0.5 and scale (2, 3, -4), the height becomes 6 and the
        // radius 0.5 * 4 = 2.
        case physics::ShapeKind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float across = std::max(component(s, (axis + 1) % 3), component(s, (axis + 2) % 3));
            d.height = std::fabs(d.height) * component(s, axis);
            d.radius = std::fabs(d.radius) * across;
            break;
        }
    }
    return d;
}

Collider* Collider::add(GameObject& object, const physics::ColliderDesc& desc) {
    Collider* c = nullptr;
    if (desc.shape == physics::ShapeKind::Box) {
        auto* box = object.addComponent<BoxCollider>();
        box->size = desc.size;
        c = box;
    } else if (desc.shape == physics::ShapeKind::Sphere) {
        auto* ball = object.addComponent<SphereCollider>();
        ball->radius = desc.radius;
        c = ball;
    } else {
        auto* capsule = object.addComponent<CapsuleCollider>();
        capsule->radius = desc.radius;
        capsule->height = desc.height;
        capsule->direction = desc.direction;
        c = capsule;
    }
    c->center = desc.center;
    c->isTrigger = desc.isTrigger;
    c->layer = desc.layer;
    // Needed if the collider got its id before the fields above were set; without an id this does
    // nothing.
    c->refresh();
    return c;
}

void Collider::onEnable() {
    if (PhysicsSystem* s = systemIfAny()) s->enable(*this);
}

void Collider::onDisable() {
    if (PhysicsSystem* s = systemIfAny()) s->disable(*this);
}

void Collider::onDestroy() { onDisable(); }

void BoxCollider::describe(physics::ColliderDesc& desc) const {
    desc.shape = physics::ShapeKind::Box;
    desc.size = size;
}

void SphereCollider::describe(physics::ColliderDesc& desc) const {
    desc.shape = physics::ShapeKind::Sphere;
    desc.radius = radius;
}

void CapsuleCollider::describe(physics::ColliderDesc& desc) const {
    desc.shape = physics::ShapeKind::Capsule;
    desc.radius = radius;
    desc.height = height;
    desc.direction = direction;
}

}  // namespace hg
