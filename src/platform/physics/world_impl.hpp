#pragma once
// Inside of PhysicsWorld, shared by physics_world.cpp (the public operations) and
// world_impl.cpp (the bookkeeping of objects, colliders, bodies and contacts). No engine type
// appears here: the engine is reached through engine::Engine only.
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/block_pool.hpp"
#include "platform/physics/collider_grid.hpp"
#include "platform/physics/contact_tracker.hpp"
#include "platform/physics/physics_engine.hpp"
#include "platform/physics/physics_world.hpp"

namespace hg::physics {

// A dynamic body is not teleported for differences this small (rounding through transforms).
inline constexpr float poseTolerance = 1e-5f;

inline bool nearlyEqual(const Pose& a, const Pose& b) {
    Vec3 d = a.position - b.position;
    float dq = std::fabs(a.rotation.x - b.rotation.x) + std::fabs(a.rotation.y - b.rotation.y) +
               std::fabs(a.rotation.z - b.rotation.z) + std::fabs(a.rotation.w - b.rotation.w);
    return std::fabs(d.x) <= poseTolerance && std::fabs(d.y) <= poseTolerance &&
           std::fabs(d.z) <= poseTolerance && dq <= 4 * poseTolerance;
}

// Pose of a point fixed at `offset` in an object at `pose`, and back.
inline Pose offsetPose(const Pose& pose, const Vec3& offset) {
    return {pose.position + pose.rotation.rotate(offset), pose.rotation};
}
inline Pose pivotOf(const Pose& centre, const Vec3& offset) {
    return {centre.position - centre.rotation.rotate(offset), centre.rotation};
}

// Slots of the world's tables: a freed slot is reused under a new generation, so that old
// handles to it read as absent.
template <class Slot>
std::uint32_t allocateSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeList) {
    if (freeList.empty()) {
        slots.emplace_back();
        return static_cast<std::uint32_t>(slots.size() - 1);
    }
    std::uint32_t i = freeList.back();
    freeList.pop_back();
    return i;
}

template <class Slot>
void releaseSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeList, std::uint32_t i) {
    std::uint32_t generation = slots[i].generation + 1;
    if constexpr (requires(Slot & s) { s.clearKeepingRoom(); })
        slots[i].clearKeepingRoom();
    else
        slots[i] = Slot{};
    slots[i].generation = generation == 0 ? 1 : generation;
    freeList.push_back(i);
}

struct PhysicsWorld::Impl {
    struct ColliderSlot {
        std::uint32_t generation = 1;
        bool alive = false;
        ColliderDesc desc;
        void* user = nullptr;
        std::uint32_t object = 0;
        std::uint32_t serial = 0;  // unique for the world's lifetime; keys contact pairs
        engine::Shape* shape = nullptr;
        engine::Solid* solo = nullptr;  // own engine object; none for triggers and body parts
        ShapeFrame frame;               // of its last placing, while `framed`
        bool framed = false;
    };
    // What a query hit reports, kept apart so that filling hits reads little memory.
    struct HitInfo {
        std::uint32_t generation = 0;
        void* object = nullptr;
        void* user = nullptr;
    };
    struct ObjectSlot {
        std::uint32_t generation = 1;
        bool alive = false;
        void* user = nullptr;
        Pose pose;
        std::vector<std::uint32_t> colliders;
        bool hasBody = false;
        BodyDesc body;
        Vec3 velocity, angular;            // kept while the body is not simulated
        engine::Solid* rigid = nullptr;    // the dynamic body, if the object has one
        std::vector<std::uint32_t> parts;  // body part i → collider slot
        Vec3 centreOfMass;                 // in the object's axes
        bool tornDown = false;             // engine objects taken out, to be built again
        Team team = noTeam;                // of its colliders, for the team queries

        // A fresh slot that keeps the room of its lists, for the next object to use.
        void clearKeepingRoom() {
            std::vector<std::uint32_t> keptColliders = std::move(colliders),
                                       keptParts = std::move(parts);
            *this = ObjectSlot{};
            keptColliders.clear();
            keptParts.clear();
            colliders = std::move(keptColliders);
            parts = std::move(keptParts);
        }
    };

    explicit Impl(int capacity) : engine(capacity) {
        for (int a = 0; a < layerCount; ++a)
            for (int b = 0; b < layerCount; ++b)
                if (engine.layersCollide(Layer(a), Layer(b))) matrix[a] |= layerBit(Layer(b));
        for (int l = 0; l < layerCount; ++l) engaged[l] = needsEngine(Layer(l));
    }
    ~Impl();

    ObjectSlot* object(ObjectId id) {
        bool ok = id.index < objects.size() && objects[id.index].alive &&
                  objects[id.index].generation == id.generation;
        return ok ? &objects[id.index] : nullptr;
    }
    ColliderSlot* collider(ColliderId id) {
        bool ok = id.index < colliders.size() && colliders[id.index].alive &&
                  colliders[id.index].generation == id.generation;
        return ok ? &colliders[id.index] : nullptr;
    }
    ObjectId objectId(std::uint32_t i) const { return {i, objects[i].generation}; }
    ColliderId colliderId(std::uint32_t i) const { return {i, colliders[i].generation}; }
    std::uint32_t slotOf(const ObjectSlot& o) const {
        return static_cast<std::uint32_t>(&o - objects.data());
    }

    void attachSolo(std::uint32_t slot);
    void detachSolo(std::uint32_t slot);
    // Solids of a layer need engine objects only while some solid of a layer they meet exists
    // (of their own layer, one besides themselves); Default ones always. Until then a solid
    // collider lives in the query index only: a lane of units, which meet neither units nor
    // the ground, costs the engine nothing.
    bool needsEngine(Layer layer) const;
    void countSolid(const ColliderDesc& desc, int delta);
    void engageLayers();
    void attachBody(ObjectSlot& o);
    void detachBody(ObjectSlot& o);
    void teardown(ObjectSlot& o);
    void build(ObjectSlot& o);
    void rebuild(ObjectSlot& o) {
        teardown(o);
        build(o);
    }
    void placeColliders(ObjectSlot& o);
    void pullBodies();
    template <bool ReadAhead>
    void pullBodiesOf();  // ReadAhead: with prefetchBodies
    // From this many dynamic bodies on (a crowd's missiles), pullBodies reads ahead.
    static constexpr std::size_t kBodiesAheadFrom = 512;
    void prefetchBodies(std::size_t next) const;
    void collectContacts();
    void collectTriggers();
    void setTrigger(std::uint32_t slot, bool trigger);
    bool colliderOf(int collider, std::uint32_t object, int child, std::uint32_t& slot) const;
    void fillHit(std::uint32_t slot, ColliderHit& hit) const;
    void freeCollider(std::uint32_t slot);

    engine::Engine engine;
    std::vector<ObjectSlot> objects;
    std::vector<std::uint32_t> freeObjects;
    std::vector<ColliderSlot> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::unordered_map<const void*, std::uint32_t, std::hash<const void*>,
                       std::equal_to<const void*>,
                       PoolAllocator<std::pair<const void* const, std::uint32_t>>>
        byUser;
    std::vector<std::uint32_t> dynamicObjects;
    std::vector<std::uint32_t> triggers;  // collider slots
    std::vector<HitInfo> hitInfo;         // by collider slot
    std::vector<void*> hitObject;         // by collider slot: hitInfo's object alone, packed
    std::uint32_t matrix[layerCount] = {};
    int solids[layerCount] = {};    // solid colliders per layer
    bool engaged[layerCount] = {};  // whether the layer's solids have engine objects
    std::uint32_t nextSerial = 1;
    std::size_t liveObjects = 0, liveColliders = 0;

    ColliderGrid grid;
    ContactTracker tracker;
    std::vector<engine::ContactPoint> points;
    std::vector<ContactEvent> events;
    std::vector<ObjectId> moved;
    std::vector<std::uint32_t> scratch;
    std::vector<engine::Engine::Part> bodyParts;  // attachBody's list, kept for its room
};

}  // namespace hg::physics
