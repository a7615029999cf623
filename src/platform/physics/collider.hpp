#pragma once
// Collider components: a box, sphere or capsule on an object, several per object allowed. An
// object without a Rigidbody (or with a kinematic one) keeps its colliders where its transform
// is; a dynamic body carries them along. Colliders scale with the object's lossy scale.
#include "platform/component.hpp"
#include "platform/physics/physics_types.hpp"

namespace hg {

class Rigidbody;

class Collider : public Component {
public:
    Vec3 center;                                     // offset from the pivot, in the object's axes
    bool isTrigger = false;                          // reports entries, pushes nothing
    physics::Layer layer = physics::Layer::Default;  // decides which colliders it meets

    Rigidbody* attachedRigidbody() const;
    // Applies changes to the fields made after the collider entered the world (changes made
    // in the frame the collider was added need no call).
    void refresh();
    // The shape for an object of lossy scale `scale`: sizes in world units, centre scaled.
    physics::ColliderDesc worldDesc(const Vec3& scale) const;
    // Adds the collider a description asks for (box, sphere or capsule) to the object.
    static Collider* add(GameObject& object, const physics::ColliderDesc& desc);

protected:
    Collider() = default;
    Collider(const Collider& other);  // a clone gets its own place in the world
    virtual void describe(physics::ColliderDesc& desc) const = 0;  // the kind and its sizes

private:
    friend class PhysicsSystem;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    physics::ColliderId id_;  // while in the world
    bool pending_ = false;    // enabled, entering the world at the next step or query
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Vec3 size{1, 1, 1};  // edge lengths

protected:
    void describe(physics::ColliderDesc& desc) const override;
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    float radius = 0.5f;

protected:
    void describe(physics::ColliderDesc& desc) const override;
};

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;  // along its axis, both caps included
    int direction = 1;    // axis: 0 x, 1 y, 2 z

protected:
    void describe(physics::ColliderDesc& desc) const override;
};

}  // namespace hg
