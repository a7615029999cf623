#include "platform/physics/rigidbody.hpp"

#include "platform/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"

namespace hg {
namespace {

PhysicsSystem* systemIfAny() {
    return Runtime::exists() ? &Runtime::current().system<PhysicsSystem>() : nullptr;
}

// The system whose world holds the body, if it is there. Settings and velocities of a body
// still waiting to enter are kept in the component and go in with it.
PhysicsSystem* liveSystem(const physics::ObjectId& id) {
    PhysicsSystem* s = systemIfAny();
    return s && id ? s : nullptr;
}

// The same for forces, which need the body itself: a waiting body enters at once.
PhysicsSystem* systemForForce(const physics::ObjectId& id, bool pending) {
    PhysicsSystem* s = systemIfAny();
    if (s && pending) s->flush();
    return s && id ? s : nullptr;
}

}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable(other),
      mass(other.mass),
      useGravity(other.useGravity),
      planar(other.planar),
      drag(other.drag),
      angularDrag(other.angularDrag),
      kinematic_(other.kinematic_) {}

physics::BodyDesc Rigidbody::desc() const {
    physics::BodyDesc d;
    d.mass = mass;
    d.isKinematic = kinematic_;
    d.useGravity = useGravity;
    d.planar = planar;
    d.drag = drag;
    d.angularDrag = angularDrag;
    return d;
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    refresh();
}

void Rigidbody::refresh() {
    if (PhysicsSystem* s = liveSystem(id_)) s->reconfigure(*this);
}

Vec3 Rigidbody::velocity() const {
    PhysicsSystem* s = liveSystem(id_);
    return s ? s->world().velocity(id_) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& velocity) {
    PhysicsSystem* s = liveSystem(id_);
    if (s)
        s->world().setVelocity(id_, velocity);
    else
        velocity_ = velocity;
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsSystem* s = liveSystem(id_);
    return s ? s->world().angularVelocity(id_) : angular_;
}

void Rigidbody::setAngularVelocity(const Vec3& velocity) {
    PhysicsSystem* s = liveSystem(id_);
    if (s)
        s->world().setAngularVelocity(id_, velocity);
    else
        angular_ = velocity;
}

void Rigidbody::addForce(const Vec3& force) {
    PhysicsSystem* s = systemForForce(id_, pending_);
    if (!s) return;
    s->syncPose(*gameObject());  // the body stands where code last put its object
    s->world().addForce(id_, force);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint) {
    PhysicsSystem* s = systemForForce(id_, pending_);
    if (!s) return;
    s->syncPose(*gameObject());  // the lever arm counts from where code last put the object
    s->world().addForceAtPosition(id_, force, worldPoint);
}

void Rigidbody::onEnable() {
    if (PhysicsSystem* s = systemIfAny()) s->enable(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsSystem* s = systemIfAny()) s->disable(*this);
}

void Rigidbody::onDestroy() { onDisable(); }

}  // namespace hg
