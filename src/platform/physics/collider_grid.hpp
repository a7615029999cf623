#pragma once
// Spatial index of the colliders for queries: the world is cut into slices along x (the lane),
// and each slice holds compact records of its colliders, so that a query reads its candidates in
// order from memory. A collider no wider than a slice (every unit) is kept once, in the slice of
// its left edge, and a query starts one slice further left; wider colliders are kept in every
// slice they reach; very wide or far-away ones sit in one list that every query checks.
// Colliders may belong to a team (a small number the caller gives, 0 for none); each slice also
// lists where the narrow records of every team stand, so that a query for one team reads only
// that team's records, in the order a query of all of them would meet them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/shape_math.hpp"

namespace hg::physics {

class ColliderGrid {
public:
    static constexpr float sliceWidth = 0.6f;
    static constexpr int maxSlicesPerCollider = 8;
    static constexpr int sliceLimit = 1 << 15;  // slices beyond ±this go to the wide list

    // Adds or moves the collider of slot `slot` (slots are small integers chosen by the caller).
    // Its anchor is the point nearestOfTeam measures from (its object's position); nullptr:
    // the centre of its bounds.
    void put(std::uint32_t slot, const WorldShape& shape, std::uint32_t layerBit, bool trigger,
             Team team = noTeam, const Vec3* anchor = nullptr);
    // The same for a collider whose shape only moved since it was put (placed again from the
    // frame it was placed with, at its object's new position, of the same team): the shape is
    // moved where it is kept and its records take the new place. False, and nothing done, when
    // the move takes it to other slices (put it then).
    bool moveInPlace(std::uint32_t slot, const ShapeFrame& frame, const Vec3& position, Team team,
                     const Vec3& anchor);
    // What put(slot, placeShape(pose, desc, &frame), layerBit(desc.layer), desc.isTrigger, team,
    // &anchor) does, with the shape placed where it is kept and its records rewritten where
    // they stand while it stays in the same slices (as a turning body mostly does).
    void place(std::uint32_t slot, const Pose& pose, const ColliderDesc& desc, ShapeFrame& frame,
               Team team, const Vec3& anchor);
    void remove(std::uint32_t slot);
    void setTeam(std::uint32_t slot, Team team);  // a collider not in the index is left alone
    bool contains(std::uint32_t slot) const {
        return slot < entries_.size() && entries_[slot].present;
    }
    const WorldShape& shape(std::uint32_t slot) const { return entries_[slot].shape; }

    // Slots of every collider whose shape meets the sphere, appended to `out`.
    void overlapSphere(const Vec3& centre, float radius, const QueryFilter& filter,
                       std::vector<std::uint32_t>& out) const;
    // The same for the colliders of one team: what overlapSphere gives, less the other teams'
    // colliders, in the same order; nothing for noTeam.
    void overlapSphereTeam(const Vec3& centre, float radius, Team team, const QueryFilter& filter,
                           std::vector<std::uint32_t>& out) const;
    // Of the colliders overlapSphereTeam gives that `accept` takes (nullptr: all), the one whose
    // anchor is nearest to `centre`; of equally near ones, the one overlapSphereTeam lists
    // first. Reads the team's anchors outward from the centre in x and stops where the gap in
    // x alone exceeds the best, so its cost does not grow with the foes in range.
    using AcceptSlot = bool (*)(std::uint32_t slot, const void* context);
    bool nearestOfTeam(const Vec3& centre, float radius, Team team, const QueryFilter& filter,
                       AcceptSlot accept, const void* context, std::uint32_t& slot) const;
    // Slots of every collider whose bounds meet the box, appended to `out`.
    void overlapBounds(const Aabb& box, std::vector<std::uint32_t>& out) const;
    // The nearest collider the ray enters within maxDistance (direction of unit length).
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 const QueryFilter& filter, std::uint32_t& slot, float& distance,
                 Vec3& normal) const;

private:
    // What a query reads first, copied into each list the collider is kept in (64 bytes).
    struct Record {
        Aabb bounds;
        Vec3 a, ab;                // sphere or capsule: core segment from a to a + ab;
                                   // upright box: its centre and half edge lengths
        float inverseLength2 = 0;  // 1 / |ab|², 0 for a sphere
        float radius = 0;
        std::uint32_t slot = 0;
        std::int16_t first = 0;  // spanning colliders: the first slice they are kept in
        std::uint8_t layerBit = 0;
        bool trigger : 1;
        bool box : 1;      // boxes test exactly against their shape
        bool upright : 1;  // a box whose axes are the world's: tested from the record
        Record() : trigger(false), box(false), upright(false) {}
    };
    static_assert(sizeof(Record) == 64, "a record fills one cache line");
    static_assert(layerCount <= 8 && sliceLimit <= 32768,
                  "layer bits and spanning slices fit the record");
    enum class Kind : std::uint8_t { Narrow, Spanning, Wide };
    // Where bounds are kept: their kind and the slices, inclusive (first alone unless spanning).
    struct Span {
        Kind kind;
        int first, last;
    };
    static Span spanOf(const Aabb& bounds);
    static Record recordOf(std::uint32_t slot, const WorldShape& shape, std::uint32_t layerBit,
                           bool trigger, Kind kind, int first);
    struct Entry {
        WorldShape shape;
        bool present = false;
        Kind kind = Kind::Narrow;
        Team team = noTeam;
        Vec3 anchor;
        int first = 0, last = 0;                            // slices kept in, inclusive
        std::uint32_t position[maxSlicesPerCollider] = {};  // index of its record in each list
    };
    struct Slice {
        std::vector<Record> narrow;
        std::vector<Record> spanning;
        std::vector<std::uint32_t> teams[teamCount];      // per team: its places in narrow, rising
        std::vector<std::uint32_t> spanTeams[teamCount];  // the same for spanning
    };

    static int sliceOf(float x);
    // The tests below avoid branches on purpose: in a dense lane their outcomes look random to
    // the processor, and mispredicted branches cost more than the arithmetic.
    static bool accepts(const Record& r, const QueryFilter& filter) {
        return ((r.layerBit & filter.layers) != 0) & (filter.triggers | !r.trigger);
    }
    static bool boundsMeet(const Aabb& a, const Aabb& b) {
        return (a.min.x <= b.max.x) & (a.max.x >= b.min.x) & (a.min.y <= b.max.y) &
               (a.max.y >= b.min.y) & (a.min.z <= b.max.z) & (a.max.z >= b.min.z);
    }
    // Exact test of a record against a sphere (whose bounds are `box`); a turned box looks up
    // its full shape. A sphere or capsule that meets the sphere also meets its bounds. An
    // upright box computes what sphereMeets does for it, from the record.
    bool meetsSphere(const Record& r, const Vec3& centre, float radius, const Aabb& box) const {
        if (r.box) {
            if (!r.upright)
                return boundsMeet(r.bounds, box) &&
                       sphereMeets(entries_[r.slot].shape, centre, radius);
            Vec3 d = centre - r.a;
            Vec3 outside{d.x - std::clamp(d.x, -r.ab.x, r.ab.x),
                         d.y - std::clamp(d.y, -r.ab.y, r.ab.y),
                         d.z - std::clamp(d.z, -r.ab.z, r.ab.z)};
            return boundsMeet(r.bounds, box) & (outside.sqrLength() <= radius * radius);
        }
        Vec3 d = centre - r.a;
        float t = d.dot(r.ab) * r.inverseLength2;
        t = 0.5f * (std::fabs(t) - std::fabs(t - 1.0f) + 1.0f);  // t clamped to [0, 1]
        float reach = radius + r.radius;
        return (d - r.ab * t).sqrLength() <= reach * reach;
    }
    Slice& slice(int index);
    // A team's narrow and spanning colliders by their anchors' x, for nearestOfTeam. A narrow
    // one also carries where its record lies, so that a query finds it without reading the
    // collider's entry (a crowd's entries are beyond the caches): every change of that place
    // marks the team's order for refreshing.
    struct Anchor {
        Vec3 at;
        std::uint32_t slot;
        Kind kind;
        int first;            // the collider's first slice
        std::uint32_t place;  // narrow: its record's index in that slice's list
    };
    static Anchor anchorOf(std::uint32_t slot, const Entry& e) {
        return {e.anchor, slot, e.kind, e.first, e.position[0]};
    }
    struct TeamOrder {
        std::vector<Anchor> anchors;  // by x, rising; read in a row by the queries
        // Where a query starts among the anchors, found by counting: the x of every one in a
        // row, and of every blockLength-th one.
        std::vector<float> xs, blockXs;
        float reach = 0;  // the farthest an anchor stands from its collider's edges
        bool membersChanged = true;
        bool moved = true;
    };
    static constexpr std::size_t blockLength = 16;
    // How many anchors stand left of `x`: the place of the first one at or right of it.
    static std::size_t anchorsLeftOf(const TeamOrder& order, float x);
    void markTeam(Team team, bool membersChanged);
    const TeamOrder& teamOrder(Team team) const;
    struct Nearest;
    // `distance2`: the squared distance of the record's anchor from the centre.
    void offerNearest(const Record& r, float distance2, std::int64_t order, const Vec3& centre,
                      float radius, const Aabb& box, const QueryFilter& filter,
                      Nearest& best) const;
    std::vector<Record>& listOf(const Entry& e, int k);
    void link(const Record& record, Entry& e);
    void unlink(Entry& e);
    void unlinkNarrow(Entry& e);
    template <class Visit>
    void visit(float minX, float maxX, Visit&& visitRecord) const;
    template <class Visit>
    void visitWide(float minX, float maxX, Visit&& visitRecord) const;
    template <class Visit>
    void visitWideOfTeam(float minX, float maxX, Team team, Visit&& visitRecord) const;
    void unlinkSpanning(Entry& e, int k);

    std::vector<Entry> entries_;
    std::vector<Slice> slices_;  // slices_[i] is slice firstSlice_ + i
    int firstSlice_ = 0;
    std::vector<Record> wide_;
    mutable TeamOrder teamOrders_[teamCount];  // made again lazily by the queries
};

}  // namespace hg::physics
