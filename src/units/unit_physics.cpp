// Provisional bridge to the physics world, used until the runtime's own collider and body
// components are in place; the functions declared in unit_physics.hpp are its only users.
#include "units/unit_physics.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

class PhysicsLink;

// Keeps the physics world in step with the objects that carry a PhysicsLink.
class PhysicsBridge : public RuntimeSystem {
public:
    physics::PhysicsWorld world;
    std::vector<PhysicsLink*> links;

    void fixedStep(float dt) override;
};

PhysicsBridge& bridge() { return Runtime::current().system<PhysicsBridge>(); }

physics::Pose poseOf(const GameObject& o) { return {o.transform.position(), o.transform.rotation()}; }

// The colliders and body of one object, entered into the world while the object is active.
class PhysicsLink : public Cloneable<PhysicsLink, Component> {
public:
    std::vector<physics::ColliderDesc> colliders;
    bool hasBody = false;
    physics::BodyDesc body;
    physics::ObjectId id;
    physics::Pose lastPose;  // where the world last saw the object

    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink& o) : Cloneable(o), colliders(o.colliders), hasBody(o.hasBody), body(o.body) {}

    void onEnable() override { enter(); }
    void onDisable() override { leave(); }

    void enter() {
        if (id || !isActiveAndEnabled()) return;
        PhysicsBridge& b = bridge();
        lastPose = poseOf(*gameObject());
        id = b.world.createObject(gameObject(), lastPose);
        for (const auto& c : colliders) b.world.addCollider(id, c, this);
        if (hasBody) b.world.setBody(id, body);
        b.links.push_back(this);
    }
    void leave() {
        if (!id || !Runtime::exists()) return;
        PhysicsBridge& b = bridge();
        b.world.destroyObject(id);
        id = {};
        b.links.erase(std::remove(b.links.begin(), b.links.end(), this), b.links.end());
    }
    void refresh() {
        leave();
        enter();
    }
};

void PhysicsBridge::fixedStep(float dt) {
    for (PhysicsLink* l : links) {
        if (world.isDynamic(l->id)) continue;
        physics::Pose now = poseOf(*l->gameObject());
        if (now == l->lastPose) continue;
        l->lastPose = now;
        world.setPose(l->id, now);
    }
    world.step(dt);
    for (PhysicsLink* l : links) {
        if (!world.isDynamic(l->id)) continue;
        physics::Pose p = world.pose(l->id);
        l->gameObject()->transform.setPosition(p.position);
        l->gameObject()->transform.setRotation(p.rotation);
    }
    std::vector<physics::ContactEvent> events = world.contacts();
    for (const auto& e : events) {
        if (e.kind != physics::ContactKind::Collision) continue;
        if (!world.contains(e.a) || !world.contains(e.b)) continue;
        auto* a = static_cast<GameObject*>(e.objectA);
        auto* b = static_cast<GameObject*>(e.objectB);
        Handle<GameObject> ha(a), hb(b);
        if (ha && hb) a->dispatchCollisionEnter(Collision{b, nullptr, e.point});
        if (ha && hb) b->dispatchCollisionEnter(Collision{a, nullptr, e.point});
    }
}

PhysicsLink* linkOf(GameObject* o) {
    if (!o) return nullptr;
    return o->getComponent<PhysicsLink>();
}

PhysicsLink& ensureLink(GameObject* o) {
    if (PhysicsLink* l = linkOf(o)) return *l;
    return *o->addComponent<PhysicsLink>();
}

}  // namespace

void overlapSphereObjects(const Vec3& centre, float radius, std::vector<GameObject*>& out) {
    static std::vector<physics::ColliderHit> hits;
    hits.clear();
    bridge().world.overlapSphere(centre, radius, hits);
    for (const auto& h : hits) out.push_back(static_cast<GameObject*>(h.object));
}

void setKinematic(GameObject* object, bool kinematic) {
    PhysicsLink* l = linkOf(object);
    if (!l || !l->hasBody) return;
    l->body.isKinematic = kinematic;
    if (!l->id) return;
    bridge().world.setPose(l->id, poseOf(*object));
    bridge().world.setBody(l->id, l->body);
}

void addForceAtPosition(GameObject* object, const Vec3& force, const Vec3& worldPoint) {
    PhysicsLink* l = linkOf(object);
    if (!l || !l->id) return;
    bridge().world.addForceAtPosition(l->id, force, worldPoint);
}

bool raycastObject(const Vec3& origin, const Vec3& direction, float maxDistance, UnitRayHit& hit) {
    physics::RayHit h;
    if (!bridge().world.raycast(origin, direction.normalized(), maxDistance, h)) return false;
    hit.object = static_cast<GameObject*>(h.object);
    hit.distance = h.distance;
    return true;
}

void addCollider(GameObject* object, const physics::ColliderDesc& desc) {
    PhysicsLink& l = ensureLink(object);
    l.colliders.push_back(desc);
    l.refresh();
}

void addBody(GameObject* object, const physics::BodyDesc& desc) {
    PhysicsLink& l = ensureLink(object);
    l.hasBody = true;
    l.body = desc;
    l.refresh();
}

}  // namespace hg
