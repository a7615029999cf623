/*
 * Keeps objects and colliders in slot arrays addressed by handles, and mirrors each collider in
 * two places: a grid that answers the spatial queries, and the engine that simulates solids. The
 * solid colliders of a dynamic object are parts of one engine body, so a change to them takes the
 * body down and builds it again, while other colliders are attached and detached one by one. A
 * step runs the engine first, then copies body poses back, then gathers contacts and triggers into
 * one event list that lasts until the next step. Queries share a scratch buffer, so they are const
 * but must not overlap in time.
 */
#include "platform/physics/physics_world.hpp"

#include <algorithm>

#include "platform/physics/world_impl.hpp"

namespace hg::physics {

// --- Objects -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(int capacity) : impl_(std::make_unique<Impl>(capacity)) {}
PhysicsWorld::~PhysicsWorld() = default;

ObjectId PhysicsWorld::createObject(void* user, const Pose& pose) {
    // A non-null user names at most one object: a second call returns the first object and ignores
    // the new pose. A null user is not looked up, so such calls make a new object each time.
    if (ObjectId existing = findObject(user)) return existing;
    std::uint32_t i = allocateSlot(impl_->objects, impl_->freeObjects);
    Impl::ObjectSlot& o = impl_->objects[i];
    o.alive = true;
    o.user = user;
    o.pose = pose;
    if (user) impl_->byUser[user] = i;
    ++impl_->liveObjects;
    return impl_->objectId(i);
}

// Engine solids are taken down before the colliders are freed, since a shape may be destroyed only
// once no solid uses it. The slot is released last because its collider list and user pointer are
// still read until then.
void PhysicsWorld::destroyObject(ObjectId id) {
    Impl::ObjectSlot* o = impl_->object(id);
    if (!o) return;
    impl_->teardown(*o);
    for (std::uint32_t slot : o->colliders) impl_->freeCollider(slot);
    if (o->user) impl_->byUser.erase(o->user);
    releaseSlot(impl_->objects, impl_->freeObjects, id.index);
    --impl_->liveObjects;
}

ObjectId PhysicsWorld::findObject(const void* user) const {
    if (!user) return {};
    auto it = impl_->byUser.find(user);
    return it == impl_->byUser.end() ? ObjectId{} : impl_->objectId(it->second);
}

bool PhysicsWorld::contains(ObjectId id) const { return impl_->object(id) != nullptr; }

// An absent object counts as empty, while a kinematic body alone is enough to make a living one
// non-empty.
bool PhysicsWorld::isEmpty(ObjectId id) const {
    const Impl::ObjectSlot* o = impl_->object(id);
    return !o || (o->colliders.empty() && !o->hasBody);
}

void* PhysicsWorld::user(ObjectId id) const {
    const Impl::ObjectSlot* o = impl_->object(id);
    return o ? o->user : nullptr;
}

Pose PhysicsWorld::pose(ObjectId id) const {
    const Impl::ObjectSlot* o = impl_->object(id);
    return o ? o->pose : Pose{};
}

void PhysicsWorld::setPose(ObjectId id, const Pose& pose) {
    Impl::ObjectSlot* o = impl_->object(id);
    if (!o || o->pose == pose) return;
    // Teleporting wakes a body, so a pose that differs only by rounding is dropped for a dynamic
    // object. Otherwise, handing back a pose read from the engine could keep a resting body awake.
    // The stored pose stays as it was.
    if (o->rigid && nearlyEqual(o->pose, pose)) return;
    o->pose = pose;
    // The engine places a body by its centre of mass, not by the object's pivot, hence the shift.
    // Its velocities survive the teleport.
    if (o->rigid) impl_->engine.teleportBody(o->rigid, offsetPose(pose, o->centreOfMass));
    impl_->placeColliders(*o);
}

void PhysicsWorld::setTeam(ObjectId id, Team team) {
    Impl::ObjectSlot* o = impl_->object(id);
    // A team outside 0..7 is ignored and the old one stays: 8 changes nothing, 0 clears the team.
    if (!o || team >= teamCount || o->team == team) return;
    o->team = team;
    for (std::uint32_t slot : o->colliders) impl_->grid.setTeam(slot, team);
}

Team PhysicsWorld::team(ObjectId id) const {
    const Impl::ObjectSlot* o = impl_->object(id);
    return o ? o->team : noTeam;
}

// --- Colliders ---------------------------------------------------------------------------

ColliderId PhysicsWorld::addCollider(ObjectId id, const ColliderDesc& desc, void* user) {
    Impl::ObjectSlot* o = impl_->object(id);
    if (!o) return {};
    std::uint32_t slot = allocateSlot(impl_->colliders, impl_->freeColliders);
    Impl::ColliderSlot& c = impl_->colliders[slot];
    c.alive = true;
    c.desc = desc;
    c.user = user;
    c.object = id.index;
    c.serial = impl_->nextSerial++;
    c.shape = impl_->engine.createShape(desc);
    ++impl_->liveColliders;
    // Both arrays are indexed by collider slot and grow together: slot 5 with size 5 makes them 6
    // long.
    if (impl_->hitInfo.size() <= slot) {
        impl_->hitInfo.resize(slot + 1);
        impl_->hitObject.resize(slot + 1);
    }
    impl_->hitInfo[slot] = {c.generation, o->user, user};
    // A flat copy of the owner's user pointer, so the object queries can turn a slot into a result
    // without visiting the collider or its object.
    impl_->hitObject[slot] = o->user;
    impl_->setTrigger(slot, desc.isTrigger);
    impl_->grid.put(slot, placeShape(o->pose, desc), layerBit(desc.layer), desc.isTrigger, o->team,
                    &o->pose.position);
    impl_->countSolid(desc, +1);
    if (o->rigid && !desc.isTrigger) {
        // The slot joins the list between the two calls, so teardown works on the old parts and
        // build on the new ones. A trigger takes the other branch and leaves the body standing.
        impl_->teardown(*o);  // the body is rebuilt with the new part
        o->colliders.push_back(slot);
        impl_->build(*o);
    } else {
        o->colliders.push_back(slot);
        impl_->attachSolo(slot);
    }
    return impl_->colliderId(slot);
}

// Replaces the shape in place: handle, user pointer and slot stay valid, so hitInfo and hitObject
// need no update.
void PhysicsWorld::setCollider(ColliderId id, const ColliderDesc& desc) {
    Impl::ColliderSlot* c = impl_->collider(id);
    if (!c) return;
    Impl::ObjectSlot& o = impl_->objects[c->object];
    // Read once before the teardown, so that the same answer picks build or attachSolo at the end.
    // Triggers of a dynamic object go this way too, because the new description may turn a trigger
    // into a solid part or the reverse.
    bool wholeObject = o.rigid != nullptr;
    if (wholeObject)
        impl_->teardown(o);
    else
        impl_->detachSolo(id.index);
    // Only now does no solid use the old shape, so it can go.
    impl_->engine.destroyShape(c->shape);
    // The old description is kept for the count below: what it added must be taken off by its own
    // layer and trigger flag, not by the new ones.
    ColliderDesc before = c->desc;
    c->desc = desc;
    c->framed = false;
    c->shape = impl_->engine.createShape(desc);
    impl_->setTrigger(id.index, desc.isTrigger);
    impl_->grid.put(id.index, placeShape(o.pose, desc), layerBit(desc.layer), desc.isTrigger,
                    o.team, &o.pose.position);
    impl_->countSolid(before, -1);
    impl_->countSolid(desc, +1);
    if (wholeObject)
        impl_->build(o);
    else
        impl_->attachSolo(id.index);
}

void PhysicsWorld::removeCollider(ColliderId id) {
    Impl::ColliderSlot* c = impl_->collider(id);
    if (!c) return;
    Impl::ObjectSlot& o = impl_->objects[c->object];
    // Only a solid part of a dynamic body forces a rebuild; a trigger can leave without disturbing
    // it.
    bool part = o.rigid && !c->desc.isTrigger;
    if (part)
        impl_->teardown(o);
    else
        impl_->detachSolo(id.index);
    // The search always succeeds, since addCollider lists the slot under its owner. It must be
    // gone from the list before build runs, or the body would get a part whose slot has been
    // freed.
    o.colliders.erase(std::find(o.colliders.begin(), o.colliders.end(), id.index));
    impl_->freeCollider(id.index);
    if (part) impl_->build(o);
}

bool PhysicsWorld::contains(ColliderId id) const { return impl_->collider(id) != nullptr; }

ObjectId PhysicsWorld::owner(ColliderId id) const {
    const Impl::ColliderSlot* c = impl_->collider(id);
    return c ? impl_->objectId(c->object) : ObjectId{};
}

void* PhysicsWorld::user(ColliderId id) const {
    const Impl::ColliderSlot* c = impl_->collider(id);
    return c ? c->user : nullptr;
}

// --- Bodies ------------------------------------------------------------------------------

void PhysicsWorld::setBody(ObjectId id, const BodyDesc& desc) {
    Impl::ObjectSlot* o = impl_->object(id);
    if (!o) return;
    bool wasDynamic = o->rigid != nullptr;
    bool dynamic = !desc.isKinematic;
    o->hasBody = true;
    o->body = desc;
    // Kinematic to kinematic only stores the description, as there is no engine body before or
    // after. Any change that starts or ends with a dynamic body needs the rebuild.
    if (wasDynamic || dynamic) impl_->rebuild(*o);
}

void PhysicsWorld::removeBody(ObjectId id) {
    Impl::ObjectSlot* o = impl_->object(id);
    if (!o || !o->hasBody) return;
    bool wasDynamic = o->rigid != nullptr;
    o->hasBody = false;
    o->velocity = o->angular = Vec3{};
    if (wasDynamic) impl_->rebuild(*o);
}

bool PhysicsWorld::hasBody(ObjectId id) const {
    const Impl::ObjectSlot* o = impl_->object(id);
    return o && o->hasBody;
}

bool PhysicsWorld::isDynamic(ObjectId id) const {
    const Impl::ObjectSlot* o = impl_->object(id);
    return o && o->rigid;
}

Vec3 PhysicsWorld::velocity(ObjectId id) const {
    const Impl::ObjectSlot* o = impl_->object(id);
    if (!o) return {};
    return o->rigid ? impl_->engine.velocity(o->rigid) : o->velocity;
}

void PhysicsWorld::setVelocity(ObjectId id, const Vec3& v) {
    Impl::ObjectSlot* o = impl_->object(id);
    if (!o) return;
    // The engine masks the value by the body's linear factor: (1, 2, 3) set on a planar body reads
    // back as (1, 2, 0). Without a dynamic body the value is stored as given.
    if (o->rigid)
        impl_->engine.setVelocity(o->rigid, v);
    else
        o->velocity = v;
}

Vec3 PhysicsWorld::angularVelocity(ObjectId id) const {
    const Impl::ObjectSlot* o = impl_->object(id);
    if (!o) return {};
    return o->rigid ? impl_->engine.angularVelocity(o->rigid) : o->angular;
}

void PhysicsWorld::setAngularVelocity(ObjectId id, const Vec3& w) {
    Impl::ObjectSlot* o = impl_->object(id);
    if (!o) return;
    // On a planar body only the turn about z is kept: (1, 2, 3) becomes (0, 0, 3).
    if (o->rigid)
        impl_->engine.setAngularVelocity(o->rigid, w);
    else
        o->angular = w;
}

void PhysicsWorld::addForce(ObjectId id, const Vec3& force) {
    Impl::ObjectSlot* o = impl_->object(id);
    // Pushing at the body's own centre leaves no lever arm, so the force adds no turn. Objects
    // without a dynamic body ignore it.
    if (o && o->rigid)
        impl_->engine.applyForce(o->rigid, force, impl_->engine.bodyCentre(o->rigid).position);
}

void PhysicsWorld::addForceAtPosition(ObjectId id, const Vec3& force, const Vec3& worldPoint) {
    Impl::ObjectSlot* o = impl_->object(id);
    // The lever arm is worldPoint minus the centre of mass: a force (0, 1, 0) applied 2 units
    // along x from the centre gives a torque of 2 about z.
    if (o && o->rigid) impl_->engine.applyForce(o->rigid, force, worldPoint);
}

// --- Stepping and queries ----------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    // The engine takes dt as a single step, not split into fixed substeps. Poses are pulled back
    // before contacts and triggers are gathered, so these are worked out from where the bodies
    // ended up.
    impl_->engine.step(dt);
    impl_->pullBodies();
    impl_->events.clear();
    impl_->tracker.beginStep();
    impl_->collectContacts();
    impl_->collectTriggers();
    impl_->tracker.endStep();
}

// A reference to the live list, which the next step empties: copy what must last longer.
const std::vector<ContactEvent>& PhysicsWorld::contacts() const { return impl_->events; }
const std::vector<ObjectId>& PhysicsWorld::movedBodies() const { return impl_->moved; }

std::vector<ColliderHit> PhysicsWorld::overlapSphere(const Vec3& centre, float radius,
                                                     const QueryFilter& filter) const {
    std::vector<ColliderHit> out;
    overlapSphere(centre, radius, out, filter);
    return out;
}

void PhysicsWorld::overlapSphere(const Vec3& centre, float radius, std::vector<ColliderHit>& out,
                                 const QueryFilter& filter) const {
    out.clear();
    impl_->scratch.clear();
    impl_->grid.overlapSphere(centre, radius, filter, impl_->scratch);
    // Sized once from the slot count, so a caller that reuses its vector keeps the memory.
    out.resize(impl_->scratch.size());
    for (std::size_t i = 0; i < out.size(); ++i) impl_->fillHit(impl_->scratch[i], out[i]);
}

void PhysicsWorld::overlapSphereObjects(const Vec3& centre, float radius, std::vector<void*>& out,
                                        const QueryFilter& filter) const {
    impl_->scratch.clear();
    impl_->grid.overlapSphere(centre, radius, filter, impl_->scratch);
    out.resize(impl_->scratch.size());
    // One entry per slot found, without merging: an object found through two colliders appears
    // twice, and one created without a user pointer appears as null.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = impl_->hitObject[impl_->scratch[i]];
}

void PhysicsWorld::overlapSphereTeamObjects(const Vec3& centre, float radius, Team team,
                                            std::vector<void*>& out,
                                            const QueryFilter& filter) const {
    impl_->scratch.clear();
    impl_->grid.overlapSphereTeam(centre, radius, team, filter, impl_->scratch);
    out.resize(impl_->scratch.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = impl_->hitObject[impl_->scratch[i]];
}

namespace {
// Packs the caller's filter, its context and the slot-to-object table behind the single context
// pointer the grid passes along.
struct AcceptObject_ {
    const std::vector<void*>* objects;
    PhysicsWorld::AcceptObject accept;
    const void* context;
};
}  // namespace

void* PhysicsWorld::nearestTeamObject(const Vec3& centre, float radius, Team team,
                                      AcceptObject accept, const void* context,
                                      const QueryFilter& filter) const {
    AcceptObject_ call{&impl_->hitObject, accept, context};
    // Captures nothing, so the unary + below can turn it into a plain function pointer; all it
    // needs comes through c. The caller's filter therefore sees user pointers, not slots.
    auto acceptSlot = [](std::uint32_t slot, const void* c) {
        const auto& a = *static_cast<const AcceptObject_*>(c);
        return a.accept((*a.objects)[slot], a.context);
    };
    std::uint32_t slot = 0;
    if (!impl_->grid.nearestOfTeam(centre, radius, team, filter, accept ? +acceptSlot : nullptr,
                                   &call, slot))
        return nullptr;
    // This can also be null when the collider found belongs to an object without a user pointer.
    return impl_->hitObject[slot];
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RayHit& hit, const QueryFilter& filter) const {
    Vec3 dir = direction.normalized();
    // Any non-zero direction length will do, as distances are measured along the unit vector. The
    // negated comparison also turns away a NaN maxDistance, while 0 is allowed.
    if (dir.sqrLength() == 0.0f || !(maxDistance >= 0.0f)) return false;
    std::uint32_t slot = 0;
    float distance = 0.0f;
    Vec3 normal;
    if (!impl_->grid.raycast(origin, dir, maxDistance, filter, slot, distance, normal))
        return false;
    ColliderHit h;
    impl_->fillHit(slot, h);
    hit.collider = h.collider;
    hit.object = h.object;
    hit.user = h.user;
    hit.distance = distance;
    // From (1, 0, 0) along (0, 0, 2), a distance of 3 gives (1, 0, 3). hit is written only on
    // success, so after a miss it keeps its old contents.
    hit.point = origin + dir * distance;
    hit.normal = normal;
    return true;
}

// --- Settings and diagnostics ------------------------------------------------------------

void PhysicsWorld::setGravity(const Vec3& gravity) { impl_->engine.setGravity(gravity); }
Vec3 PhysicsWorld::gravity() const { return impl_->engine.gravity(); }
void PhysicsWorld::setLayersCollide(Layer a, Layer b, bool collide) {
    impl_->engine.setLayersCollide(a, b, collide);
    // The world keeps its own matrix beside the engine's, and both must change alike. Each is set
    // in both directions: joining Ground (bit 2) and Unit (bit 4) adds 2 to the Unit row and 4 to
    // the Ground row.
    auto set = [&](Layer x, Layer y) {
        std::uint32_t& row = impl_->matrix[int(x)];
        row = collide ? (row | layerBit(y)) : (row & ~layerBit(y));
    };
    set(a, b);
    set(b, a);
    impl_->engageLayers();
}
bool PhysicsWorld::layersCollide(Layer a, Layer b) const {
    return impl_->engine.layersCollide(a, b);
}
std::size_t PhysicsWorld::objectCount() const { return impl_->liveObjects; }
std::size_t PhysicsWorld::colliderCount() const { return impl_->liveColliders; }
// A dynamic body counts as one here, however many collider parts it has.
std::size_t PhysicsWorld::engineObjectCount() const { return impl_->engine.solidCount(); }
// A reported figure, not a limit: it starts at 16 or more and doubles when the solids reach it, so
// a 17th solid turns 16 into 32.
std::size_t PhysicsWorld::capacity() const { return impl_->engine.capacity(); }
std::size_t PhysicsWorld::touchingPairs() const { return impl_->tracker.touchingPairs(); }

}  // namespace hg::physics
