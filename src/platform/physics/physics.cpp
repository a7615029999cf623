/*
 * Keeps a PhysicsWorld in line with the game objects that carry colliders or rigidbodies, and
 * answers game code's spatial queries from it. Components that are enabled wait in pending lists
 * until flush gives their game object a world object and adds them to it; the static calls and
 * each fixed step flush first. The world object's slot index also picks the entry in entries_ and
 * worldPoses_, where the object, its scale, its colliders and the pose last handed over are
 * remembered. A step pushes transforms in, advances the world, writes moved bodies back to their
 * transforms and then tells both sides of each contact.
 */
#include "platform/physics/physics.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace hg {
namespace {

physics::Pose poseOf(const GameObject& o) {
    return {o.transform.position(), o.transform.rotation()};
}

// Flushing here lets a query see a collider enabled earlier in the same frame, without waiting for
// the next step.
PhysicsSystem& system() {
    PhysicsSystem& s = Runtime::current().system<PhysicsSystem>();
    s.flush();
    return s;
}

// Keeps the order of the remaining items and does nothing when the item is absent.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// --- Queries -----------------------------------------------------------------------------

std::vector<Collider*> Physics::overlapSphere(const Vec3& centre, float radius,
                                              const physics::QueryFilter& filter) {
    std::vector<Collider*> out;
    overlapSphere(centre, radius, out, filter);
    return out;
}

void Physics::overlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                            const physics::QueryFilter& filter) {
    system().overlapSphere(centre, radius, out, filter);
}

void Physics::overlapSphereObjects(const Vec3& centre, float radius, std::vector<GameObject*>& out,
                                   const physics::QueryFilter& filter) {
    system().overlapSphereObjects(centre, radius, out, filter);
}

void Physics::overlapSphereTagged(const Vec3& centre, float radius, const TagName& tag,
                                  std::vector<GameObject*>& out,
                                  const physics::QueryFilter& filter) {
    system().overlapSphereTagged(centre, radius, tag, out, filter);
}

GameObject* Physics::nearestTagged(const Vec3& centre, float radius, const TagName& tag,
                                   AcceptObject accept, const void* context,
                                   const physics::QueryFilter& filter) {
    return system().nearestTagged(centre, radius, tag, accept, context, filter);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      const physics::QueryFilter& filter) {
    return system().raycast(origin, direction, maxDistance, hit, filter);
}

Vec3 Physics::gravity() { return system().world().gravity(); }
void Physics::setGravity(const Vec3& gravity) { system().world().setGravity(gravity); }
void Physics::setLayersCollide(physics::Layer a, physics::Layer b, bool collide) {
    system().world().setLayersCollide(a, b, collide);
}

// --- The system --------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics::PhysicsWorld>()) {}
// Defaulted here and not in the header, where PhysicsWorld is only declared: the unique_ptr needs
// the full type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

physics::PhysicsWorld& PhysicsSystem::world() { return *world_; }

// The order matters: components must be in the world before transforms are pushed, and bodies are
// pulled before contacts are delivered, so that handlers read transforms as the step left them.
void PhysicsSystem::fixedStep(float dt) {
    flush();
    pushTransforms();
    world_->step(dt);
    pullBodies();
    deliverContacts();
}

void PhysicsSystem::flush() {
    if (pendingColliders_.empty() && pendingBodies_.empty()) return;
    // The lists trade places with kept ones, so that neither loses its room.
    enteringColliders_.swap(pendingColliders_);
    // After the swaps the pending lists are empty, so a component enabled while this batch enters
    // waits for the next flush and does not disturb the loops below.
    enteringBodies_.swap(pendingBodies_);
    // Colliders go in ahead of bodies, so a body enabled together with its object's colliders is
    // set up on an object that already has them.
    for (Collider* c : enteringColliders_) enter(*c);
    for (Rigidbody* b : enteringBodies_) enter(*b);
    enteringColliders_.clear();
    enteringBodies_.clear();
}

// Finds the world object of a game object or creates one. A slot may have served another object
// before, so each field of its entry is set anew, and the cached world pose is dropped because it
// came from the earlier object's transform.
physics::ObjectId PhysicsSystem::objectFor(GameObject& object) {
    if (physics::ObjectId id = world_->findObject(&object)) return id;
    physics::ObjectId id = world_->createObject(&object, poseOf(object));
    world_->setTeam(id, teamOfTag(object.tagId()));
    // Both vectors grow together to keep one index valid for both: a new slot 9 with 4 entries
    // takes them to 10. Growing may move the entries, so references to them must be taken after
    // this point.
    if (entries_.size() <= id.index) {
        entries_.resize(id.index + 1);
        worldPoses_.resize(id.index + 1);
    }
    Entry& e = entries_[id.index];
    e.object = &object;
    e.id = id;
    e.scale = object.transform.lossyScale();
    e.colliders.clear();
    e.body = nullptr;
    worldPoses_[id.index] = WorldPoseCache{};
    e.poseGiven = false;
    return id;
}

// The table reaches only as far as the highest tag id indexed so far; ids past its end, like gaps
// inside it, have no team.
physics::Team PhysicsSystem::teamOfTag(std::uint32_t tagId) const {
    return tagId < teamOfTag_.size() ? teamOfTag_[tagId] : physics::noTeam;
}

// Gives a tag its team the first time it is asked about. With a table of 3 and nextTeam_ at 1, tag
// id 7 grows the table to 8, takes team 1 and leaves 2 for the next tag; ids 3 to 6 stay at
// noTeam. The first test relies on noTeam being zero.
physics::Team PhysicsSystem::indexTag(std::uint32_t tagId) {
    if (physics::Team team = teamOfTag(tagId)) return team;
    if (nextTeam_ >= physics::teamCount) return physics::noTeam;
    if (teamOfTag_.size() <= tagId) teamOfTag_.resize(tagId + 1, physics::noTeam);
    physics::Team team = nextTeam_++;
    teamOfTag_[tagId] = team;
    // Objects with this tag that entered earlier were filed without a team, so they are moved over
    // now. Later arrivals get theirs in objectFor, and retagged ones in tagChanged.
    for (const Entry& e : entries_) {
        if (e.object && e.object->tagId() == tagId) world_->setTeam(e.id, team);
    }
    return team;
}

// An object outside the world is skipped, as objectFor reads its tag when it enters.
void PhysicsSystem::tagChanged(GameObject& object) {
    if (physics::ObjectId id = world_->findObject(&object))
        world_->setTeam(id, teamOfTag(object.tagId()));
}

// Destroys the world object once neither colliders nor a body hold it. Resetting the entry nulls
// its object pointer, which is how pushTransforms and indexTag recognise a free slot.
void PhysicsSystem::releaseIfEmpty(physics::ObjectId id) {
    if (!world_->contains(id) || !world_->isEmpty(id)) return;
    world_->destroyObject(id);
    Entry& e = entries_[id.index];
    std::vector<Collider*> colliders = std::move(e.colliders);  // keeps its room for the next
    e = Entry{};
    colliders.clear();
    e.colliders = std::move(colliders);
}

// A set id_ means the collider is in the world and pending_ means it is queued, so enabling twice
// adds it once.
void PhysicsSystem::enable(Collider& c) {
    if (c.id_ || c.pending_) return;
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsSystem::enter(Collider& c) {
    c.pending_ = false;
    GameObject& object = *c.gameObject();
    physics::ObjectId id = objectFor(object);
    // Taken after objectFor, which may have resized entries_.
    Entry& e = entries_[id.index];
    // An object already in the world may have been moved by code since its pose was last given, so
    // the pose is refreshed before the collider is attached.
    setPose(id, poseOf(object));
    c.id_ = world_->addCollider(id, c.worldDesc(e.scale), &c);
    e.colliders.push_back(&c);
}

// A collider still in the queue has not reached the world, so leaving the queue is all it needs.
void PhysicsSystem::disable(Collider& c) {
    if (c.pending_) {
        c.pending_ = false;
        eraseOne(pendingColliders_, &c);
        return;
    }
    if (!c.id_) return;
    // The owner has to be looked up while the collider is still registered; after the removal its
    // id leads nowhere.
    physics::ObjectId id = world_->owner(c.id_);
    world_->removeCollider(c.id_);
    c.id_ = {};
    if (!world_->contains(id)) return;
    eraseOne(entries_[id.index].colliders, &c);
    releaseIfEmpty(id);
}

// A collider that has not entered yet is ignored, since enter builds its description then. The
// scale is the one the entry last recorded; if the transform's has changed since, pushTransforms
// sets the shape again before the next step.
void PhysicsSystem::reshape(Collider& c) {
    if (!c.id_) return;
    physics::ObjectId id = world_->owner(c.id_);
    world_->setCollider(c.id_, c.worldDesc(entries_[id.index].scale));
}

void PhysicsSystem::enable(Rigidbody& b) {
    if (b.id_ || b.pending_) return;
    b.pending_ = true;
    pendingBodies_.push_back(&b);
}

void PhysicsSystem::enter(Rigidbody& b) {
    b.pending_ = false;
    GameObject& object = *b.gameObject();
    physics::ObjectId id = objectFor(object);
    entries_[id.index].body = &b;
    setPose(id, poseOf(object));
    // Velocities the component was given while outside the world are handed over on entry.
    world_->setVelocity(id, b.velocity_);
    world_->setAngularVelocity(id, b.angular_);
    world_->setBody(id, b.desc());
    b.id_ = id;
}

void PhysicsSystem::disable(Rigidbody& b) {
    if (b.pending_) {
        b.pending_ = false;
        eraseOne(pendingBodies_, &b);
        return;
    }
    if (!b.id_) return;
    physics::ObjectId id = b.id_;
    b.id_ = {};
    // A body taken out of the world forgets its motion and starts from rest when enabled again.
    // One disabled while still pending returned above and keeps the velocities it was given.
    b.velocity_ = b.angular_ = Vec3{};
    if (!world_->contains(id)) return;
    world_->removeBody(id);
    entries_[id.index].body = nullptr;
    // The world object stays if colliders still use it.
    releaseIfEmpty(id);
}

void PhysicsSystem::reconfigure(Rigidbody& b) {
    if (!b.id_) return;
    // Code may have moved the object since the last push, so the world gets the current pose
    // before the new settings.
    setPose(b.id_, poseOf(*b.gameObject()));
    world_->setBody(b.id_, b.desc());
}

void PhysicsSystem::syncPose(const GameObject& object) {
    if (physics::ObjectId id = world_->findObject(&object)) setPose(id, poseOf(object));
}

void PhysicsSystem::overlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                                  const physics::QueryFilter& filter) {
    world_->overlapSphere(centre, radius, hits_, filter);
    // Resizing and overwriting replaces whatever the caller's list held, and hits_ keeps its room
    // between queries.
    out.resize(hits_.size());
    for (std::size_t i = 0; i < hits_.size(); ++i) out[i] = static_cast<Collider*>(hits_[i].user);
}

// A collider's world object is its own game object (objectFor), so the world's user pointers
// are the objects themselves.
void PhysicsSystem::overlapSphereObjects(const Vec3& centre, float radius,
                                         std::vector<GameObject*>& out,
                                         const physics::QueryFilter& filter) {
    world_->overlapSphereObjects(centre, radius, objects_, filter);
    for (void* o : objects_) out.push_back(static_cast<GameObject*>(o));
}

void PhysicsSystem::overlapSphereTagged(const Vec3& centre, float radius, const TagName& tag,
                                        std::vector<GameObject*>& out,
                                        const physics::QueryFilter& filter) {
    // Needed by the fallback below, which appends; the indexed path resizes and overwrites anyway.
    out.clear();
    physics::Team team = indexTag(tag.id());
    if (team == physics::noTeam) {  // more tags asked about than the index keeps
        world_->overlapSphereObjects(centre, radius, objects_, filter);
        for (void* o : objects_) {
            auto* object = static_cast<GameObject*>(o);
            if (object && object->compareTag(tag)) out.push_back(object);
        }
        return;
    }
    world_->overlapSphereTeamObjects(centre, radius, team, objects_, filter);
    out.resize(objects_.size());
    for (std::size_t i = 0; i < objects_.size(); ++i)
        out[i] = static_cast<GameObject*>(objects_[i]);
}

namespace {
// Packs the caller's function and its context behind one pointer, to fit the world's untyped
// callback.
struct AcceptTagged {
    Physics::AcceptObject accept;
    const void* context;
};

// Turns the world's untyped object back into a GameObject for the caller's function; a null object
// is refused without asking.
bool acceptTagged(void* object, const void* c) {
    const auto& a = *static_cast<const AcceptTagged*>(c);
    return object && a.accept(*static_cast<GameObject*>(object), a.context);
}
}  // namespace

GameObject* PhysicsSystem::nearestTagged(const Vec3& centre, float radius, const TagName& tag,
                                         Physics::AcceptObject accept, const void* context,
                                         const physics::QueryFilter& filter) {
    physics::Team team = indexTag(tag.id());
    // Lives on this stack frame, so its address is good only until this function returns.
    AcceptTagged call{accept, context};
    if (team != physics::noTeam)
        return static_cast<GameObject*>(world_->nearestTeamObject(
            centre, radius, team, accept ? acceptTagged : nullptr, &call, filter));
    // More tags asked about than the index keeps: the tagged answer, scanned.
    overlapSphereTagged(centre, radius, tag, tagged_, filter);
    GameObject* best = nullptr;
    float bestDistance2 = 0;
    for (GameObject* o : tagged_) {
        float d = (o->transform.position() - centre).sqrLength();
        // The strict comparison leaves ties with the earlier object: for squared distances 9, 4, 4
        // the second wins and the third is passed over. Distance is tested before accept, so the
        // callback runs only for an object that would become the new best.
        if (best && !(d < bestDistance2)) continue;
        if (accept && !accept(*o, context)) continue;
        best = o;
        bestDistance2 = d;
    }
    return best;
}

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                            RaycastHit& hit, const physics::QueryFilter& filter) {
    physics::RayHit h;
    // On a miss, hit keeps whatever the caller had in it.
    if (!world_->raycast(origin, direction, maxDistance, h, filter)) return false;
    hit.collider = static_cast<Collider*>(h.user);
    hit.gameObject = static_cast<GameObject*>(h.object);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return true;
}

// Before a step: every object's colliders and kinematic body go where its transform is, and
// take its scale; a dynamic body moved by code is teleported there. A pose the world was given
// last and has kept since is not given again: most of a crowd stands still while it fights.
// In a crowd too large for the caches, the objects lie all over memory: each one's transform is
// then asked for a few entries ahead, so that the reads overlap instead of waiting in turn (in a
// smaller one they are at hand, and asking would only cost).
void PhysicsSystem::pushTransforms() {
    // These raw pointers hold because nothing in the loop adds or removes entries.
    Entry* const entries = entries_.data();
    WorldPoseCache* const worldPoses = worldPoses_.data();
    const std::size_t count = entries_.size();
    // Below the threshold ahead equals count, so the test in the loop fails for each i and nothing
    // is prefetched. With 512 entries, entry 0 asks for entry 6 and entry 505 asks for the last,
    // 511.
    const std::size_t ahead = count >= kPrefetchFrom ? kTransformsAhead : count;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ahead < count) prefetchTransform(entries[i + ahead].object);
        Entry& e = entries[i];
        if (!e.object) continue;
        physics::Pose pose;
        Vec3 scale;
        worldPoses[i].read(e.object->transform, pose.position, pose.rotation, scale);
        if (!e.poseGiven || !(pose == e.givenPose)) {
            // Calls the world directly: this class's own setPose would lower poseGiven and defeat
            // the comparison above.
            world_->setPose(e.id, pose);
            e.givenPose = pose;
            e.poseGiven = true;
        }
        if (scale == e.scale) continue;
        e.scale = scale;
        // Only colliders that have entered are in this list, so each has a valid id_.
        for (Collider* c : e.colliders) world_->setCollider(c->id_, c->worldDesc(scale));
    }
}

// It may start in one cache line and end in the next.
void PhysicsSystem::prefetchTransform(const GameObject* object) {
    // Free slots have no object.
    if (!object) return;
    const char* at = reinterpret_cast<const char*>(&object->transform);
    __builtin_prefetch(at);
    __builtin_prefetch(at + sizeof(Transform) - 1);
}

// Lowering poseGiven forces the next push. Say pushTransforms gave pose A, syncPose then gave B
// and the transform went back to A: A still equals givenPose, and without the lowered flag the
// world would stay at B.
void PhysicsSystem::setPose(physics::ObjectId id, const physics::Pose& pose) {
    world_->setPose(id, pose);
    if (id.index < entries_.size()) entries_[id.index].poseGiven = false;
}

// After a step: dynamic bodies move their objects.
void PhysicsSystem::pullBodies() {
    for (const physics::ObjectId& id : world_->movedBodies()) {
        GameObject* object = entries_[id.index].object;
        entries_[id.index].poseGiven = false;  // the world moved it
        physics::Pose p = world_->pose(id);
        object->transform.setWorld(p.position, p.rotation);
    }
}

// Entries go to both sides, each hearing of the other. A handler may take colliders out of
// the world (deactivating objects); events that name them are skipped from then on.
void PhysicsSystem::deliverContacts() {
    // The loop walks the system's own list, so a handler that changes the world does not disturb
    // the events still to come.
    events_ = world_->contacts();
    // Both ids are checked before the event's raw collider pointers are used, since an earlier
    // handler may have removed either collider and the pointers would not show it.
    auto live = [&](const physics::ContactEvent& e) {
        return world_->contains(e.a) && world_->contains(e.b);
    };
    for (const physics::ContactEvent& e : events_) {
        if (!live(e)) continue;
        auto* a = static_cast<Collider*>(e.userA);
        auto* b = static_cast<Collider*>(e.userB);
        if (e.kind == physics::ContactKind::Trigger) {
            a->gameObject()->dispatchTriggerEnter(*b);
            // The first handler may have removed one of the two, so the other side is told only if
            // both are still there.
            if (live(e)) b->gameObject()->dispatchTriggerEnter(*a);
            continue;
        }
        a->gameObject()->dispatchCollisionEnter(Collision{b->gameObject(), b, e.point});
        if (live(e))
            b->gameObject()->dispatchCollisionEnter(Collision{a->gameObject(), a, e.point});
    }
}

}  // namespace hg
