// Bookkeeping of PhysicsWorld: which engine objects stand for which colliders and bodies, the
// query index, and the contact and trigger entries of a step.
#include <algorithm>

#include "platform/physics/world_impl.hpp"

namespace hg::physics {

PhysicsWorld::Impl::~Impl() {
    for (ObjectSlot& o : objects) {
        if (o.alive) teardown(o);
    }
    for (ColliderSlot& c : colliders) {
        if (c.alive) engine.destroyShape(c.shape);
    }
}

void PhysicsWorld::Impl::attachSolo(std::uint32_t slot) {
    ColliderSlot& c = colliders[slot];
    if (c.desc.isTrigger || c.solo || !engaged[int(c.desc.layer)]) return;
    c.solo = engine.addSolo(c.shape, objects[c.object].pose, c.desc.center, c.desc.layer, c.object,
                            slot);
}

void PhysicsWorld::Impl::detachSolo(std::uint32_t slot) {
    ColliderSlot& c = colliders[slot];
    if (!c.solo) return;
    engine.removeSolo(c.solo);
    c.solo = nullptr;
}

bool PhysicsWorld::Impl::needsEngine(Layer layer) const {
    if (layer == Layer::Default) return true;
    for (int m = 0; m < layerCount; ++m) {
        if (!(matrix[int(layer)] & layerBit(Layer(m)))) continue;
        if (solids[m] > (m == int(layer) ? 1 : 0)) return true;
    }
    return false;
}

void PhysicsWorld::Impl::countSolid(const ColliderDesc& desc, int delta) {
    if (desc.isTrigger) return;
    solids[int(desc.layer)] += delta;
    engageLayers();
}

// Gives the solid colliders of every layer that came to need engine objects their own, and
// takes them from those that no longer do; colliders of dynamic bodies are the bodies' parts,
// and objects being rebuilt get what they need when they are built.
void PhysicsWorld::Impl::engageLayers() {
    for (int l = 0; l < layerCount; ++l) {
        bool need = needsEngine(Layer(l));
        if (need == engaged[l]) continue;
        engaged[l] = need;
        for (std::uint32_t slot = 0; slot < colliders.size(); ++slot) {
            const ColliderSlot& c = colliders[slot];
            if (!c.alive || c.desc.isTrigger || int(c.desc.layer) != l) continue;
            const ObjectSlot& o = objects[c.object];
            if (o.rigid || o.tornDown) continue;  // a body's part, or an object being rebuilt
            if (need)
                attachSolo(slot);
            else
                detachSolo(slot);
        }
    }
}

// One body for the object's solid colliders, its centre of mass at their volume-weighted centre;
// the body takes the layer of its first solid collider.
void PhysicsWorld::Impl::attachBody(ObjectSlot& o) {
    o.parts.clear();
    float volume = 0.0f;
    Vec3 weighted;
    for (std::uint32_t slot : o.colliders) {
        const ColliderSlot& c = colliders[slot];
        if (c.desc.isTrigger) continue;
        o.parts.push_back(slot);
        float v = shapeVolume(c.desc);
        weighted += c.desc.center * v;
        volume += v;
    }
    o.centreOfMass = volume > 0.0f ? weighted / volume : Vec3{};
    std::vector<engine::Engine::Part>& parts = bodyParts;
    parts.clear();
    for (std::uint32_t slot : o.parts)
        parts.push_back({colliders[slot].shape, colliders[slot].desc.center - o.centreOfMass});
    Layer layer = o.parts.empty() ? Layer::Default : colliders[o.parts.front()].desc.layer;
    o.rigid = engine.addBody(parts, o.body, offsetPose(o.pose, o.centreOfMass), layer, slotOf(o),
                             o.velocity, o.angular);
    dynamicObjects.push_back(slotOf(o));
}

void PhysicsWorld::Impl::detachBody(ObjectSlot& o) {
    if (!o.rigid) return;
    engine.removeBody(o.rigid, o.velocity, o.angular);
    o.rigid = nullptr;
    o.parts.clear();
    dynamicObjects.erase(std::find(dynamicObjects.begin(), dynamicObjects.end(), slotOf(o)));
}

void PhysicsWorld::Impl::teardown(ObjectSlot& o) {
    detachBody(o);
    for (std::uint32_t slot : o.colliders) detachSolo(slot);
    o.tornDown = true;
}

// Engine objects from the descriptions: one body for a dynamic object's solid colliders, or an
// own kinematic collision object for each solid collider. Triggers live in the index only.
void PhysicsWorld::Impl::build(ObjectSlot& o) {
    o.tornDown = false;
    bool dynamic = o.hasBody && !o.body.isKinematic;
    if (dynamic) {
        attachBody(o);
        return;
    }
    for (std::uint32_t slot : o.colliders) attachSolo(slot);
}

// Puts the object's colliders at its pose in the query index and moves their own solids.
void PhysicsWorld::Impl::placeColliders(ObjectSlot& o) {
    const Quat& q = o.pose.rotation;
    for (std::uint32_t slot : o.colliders) {
        ColliderSlot& c = colliders[slot];
        const Quat& was = c.frame.rotation;
        bool onlyMoved = c.framed && was.x == q.x && was.y == q.y && was.z == q.z && was.w == q.w;
        if (!onlyMoved) {
            grid.place(slot, o.pose, c.desc, c.frame, o.team, o.pose.position);
            c.framed = true;
        } else if (!grid.moveInPlace(slot, c.frame, o.pose.position, o.team, o.pose.position)) {
            // Only moved: the turned parts stay, and mostly the slices too.
            WorldShape shape = grid.shape(slot);
            moveShape(shape, c.frame, o.pose.position);
            grid.put(slot, shape, layerBit(c.desc.layer), c.desc.isTrigger, o.team,
                     &o.pose.position);
        }
        if (c.solo) engine.moveSolo(c.solo, o.pose, c.desc.center, grid.shape(slot).bounds);
    }
}

// In three stages, each reading only what an earlier one asked for: a body's slot, its solid,
// then the solid's engine object. A crowd's missiles lie all over memory; asked for ahead,
// their reads overlap instead of waiting in turn.
void PhysicsWorld::Impl::prefetchBodies(std::size_t next) const {
    constexpr std::size_t slotAhead = 8, solidAhead = 4, objectAhead = 2;
    const std::size_t count = dynamicObjects.size();
    if (next + slotAhead < count) __builtin_prefetch(&objects[dynamicObjects[next + slotAhead]]);
    if (next + solidAhead < count) {
        if (const engine::Solid* s = objects[dynamicObjects[next + solidAhead]].rigid)
            engine::Engine::prefetchSolid(s);
    }
    if (next + objectAhead < count) {
        if (const engine::Solid* s = objects[dynamicObjects[next + objectAhead]].rigid)
            engine::Engine::prefetchBodyObject(s);
    }
}

// After a step: awake bodies carry their object, its colliders and its triggers along.
void PhysicsWorld::Impl::pullBodies() {
    moved.clear();
    if (dynamicObjects.size() >= kBodiesAheadFrom)
        pullBodiesOf<true>();
    else
        pullBodiesOf<false>();
}

template <bool ReadAhead>
void PhysicsWorld::Impl::pullBodiesOf() {
    for (std::size_t k = 0; k < dynamicObjects.size(); ++k) {
        if constexpr (ReadAhead) prefetchBodies(k);
        std::uint32_t i = dynamicObjects[k];
        ObjectSlot& o = objects[i];
        if (!engine.bodyAwake(o.rigid)) continue;
        Pose pose = pivotOf(engine.bodyCentre(o.rigid), o.centreOfMass);
        if (pose == o.pose) continue;
        o.pose = pose;
        placeColliders(o);
        moved.push_back(objectId(i));
    }
}

bool PhysicsWorld::Impl::colliderOf(int collider, std::uint32_t object, int child,
                                    std::uint32_t& slot) const {
    if (collider >= 0) {
        slot = static_cast<std::uint32_t>(collider);
        return true;
    }
    const ObjectSlot& o = objects[object];
    if (child < 0 || child >= static_cast<int>(o.parts.size())) return false;
    slot = o.parts[static_cast<std::size_t>(child)];
    return true;
}

// A pair enters in the first step with a contact point at distance ≤ 0, and stays in contact
// while the engine keeps any point for it.
void PhysicsWorld::Impl::collectContacts() {
    engine.contactPoints(points);
    for (const engine::ContactPoint& p : points) {
        std::uint32_t a, b;
        if (!colliderOf(p.colliderA, p.objectA, p.childA, a) ||
            !colliderOf(p.colliderB, p.objectB, p.childB, b))
            continue;
        const ColliderSlot& ca = colliders[a];
        const ColliderSlot& cb = colliders[b];
        if (!tracker.see(ca.serial, cb.serial, p.distance <= 0.0f)) continue;
        ContactEvent e;
        e.kind = ContactKind::Collision;  // triggers have no engine object
        e.a = colliderId(a);
        e.b = colliderId(b);
        e.objectA = objects[ca.object].user;
        e.objectB = objects[cb.object].user;
        e.userA = ca.user;
        e.userB = cb.user;
        e.point = p.point;
        e.normal = p.normal;
        events.push_back(e);
    }
}

// Triggers against every collider of another object whose layer they meet, by exact overlap.
void PhysicsWorld::Impl::collectTriggers() {
    for (std::uint32_t t : triggers) {
        const ColliderSlot& trigger = colliders[t];
        const WorldShape& zone = grid.shape(t);
        scratch.clear();
        grid.overlapBounds(zone.bounds, scratch);
        for (std::uint32_t slot : scratch) {
            const ColliderSlot& other = colliders[slot];
            if (other.object == trigger.object ||
                !(matrix[int(trigger.desc.layer)] & layerBit(other.desc.layer)))
                continue;
            const WorldShape& shape = grid.shape(slot);
            if (!shapesOverlap(zone, shape) || !tracker.see(trigger.serial, other.serial, true))
                continue;
            ContactEvent e;
            e.kind = ContactKind::Trigger;
            e.a = colliderId(t);
            e.b = colliderId(slot);
            e.objectA = objects[trigger.object].user;
            e.objectB = objects[other.object].user;
            e.userA = trigger.user;
            e.userB = other.user;
            e.point = shape.center;
            events.push_back(e);
        }
    }
}

void PhysicsWorld::Impl::setTrigger(std::uint32_t slot, bool trigger) {
    auto it = std::find(triggers.begin(), triggers.end(), slot);
    if (trigger && it == triggers.end()) triggers.push_back(slot);
    if (!trigger && it != triggers.end()) triggers.erase(it);
}

void PhysicsWorld::Impl::fillHit(std::uint32_t slot, ColliderHit& hit) const {
    const HitInfo& info = hitInfo[slot];
    hit.collider = {slot, info.generation};
    hit.object = info.object;
    hit.user = info.user;
}

void PhysicsWorld::Impl::freeCollider(std::uint32_t slot) {
    ColliderDesc desc = colliders[slot].desc;
    grid.remove(slot);
    setTrigger(slot, false);
    hitInfo[slot] = HitInfo{};
    hitObject[slot] = nullptr;
    engine.destroyShape(colliders[slot].shape);
    releaseSlot(colliders, freeColliders, slot);
    --liveColliders;
    countSolid(desc, -1);
}

}  // namespace hg::physics
