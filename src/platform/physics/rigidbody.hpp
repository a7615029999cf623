#pragma once
// The rigid body of an object. A kinematic body follows its transform like a body-less
// collider; a dynamic one is moved by gravity, forces and contacts, and moves its transform.
#include "platform/component.hpp"
#include "platform/physics/physics_types.hpp"

namespace hg {

class Rigidbody final : public Cloneable<Rigidbody, Component> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Rigidbody;
    ComponentKind kind() const override { return kKind; }
    float mass = 1.0f;
    bool useGravity = true;
    bool planar = false;        // a 2D body: locked to z = 0, turning about z only
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // settings and kinematic flag; a clone starts at rest

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& velocity);
    // A force for the next physics step: velocity changes by force × step / mass. Applied away
    // from the centre of mass it also turns the body. A kinematic body ignores it.
    void addForce(const Vec3& force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint);
    // Applies changes to the fields made after the body entered the world.
    void refresh();

    physics::BodyDesc desc() const;

private:
    friend class PhysicsSystem;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool kinematic_ = false;
    physics::ObjectId id_;  // while in the world
    bool pending_ = false;  // enabled, entering the world at the next step or query
    Vec3 velocity_;         // kept until the body enters the world
    Vec3 angular_;
};

}  // namespace hg
