#include "platform/physics/collider_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hg::physics {

namespace {
// A box whose axes are exactly the world's (an object that never turned).
bool isUpright(const WorldShape& shape) {
    return shape.axes[0] == Vec3{1, 0, 0} && shape.axes[1] == Vec3{0, 1, 0} &&
           shape.axes[2] == Vec3{0, 0, 1};
}

// A team's places in a slice stay rising, which is the order a query of all records reads.
void insertPlace(std::vector<std::uint32_t>& places, std::uint32_t place) {
    places.insert(std::lower_bound(places.begin(), places.end(), place), place);
}

void erasePlace(std::vector<std::uint32_t>& places, std::uint32_t place) {
    auto it = std::lower_bound(places.begin(), places.end(), place);
    if (it != places.end() && *it == place) places.erase(it);
}
}  // namespace

int ColliderGrid::sliceOf(float x) {
    float s = std::floor(x / sliceWidth);
    if (!(s > -sliceLimit)) return -sliceLimit;  // also catches NaN
    if (s >= sliceLimit) return sliceLimit;
    return static_cast<int>(s);
}

ColliderGrid::Slice& ColliderGrid::slice(int index) {
    if (slices_.empty()) {
        firstSlice_ = index;
        slices_.resize(1);
    } else if (index < firstSlice_) {
        slices_.insert(slices_.begin(), static_cast<std::size_t>(firstSlice_ - index), Slice{});
        firstSlice_ = index;
    } else if (index >= firstSlice_ + static_cast<int>(slices_.size())) {
        slices_.resize(static_cast<std::size_t>(index - firstSlice_ + 1));
    }
    return slices_[static_cast<std::size_t>(index - firstSlice_)];
}

// The k-th list that holds the entry's records.
std::vector<ColliderGrid::Record>& ColliderGrid::listOf(const Entry& e, int k) {
    if (e.kind == Kind::Wide) return wide_;
    Slice& s = slices_[static_cast<std::size_t>(e.first + k - firstSlice_)];
    return e.kind == Kind::Narrow ? s.narrow : s.spanning;
}

void ColliderGrid::link(const Record& record, Entry& e) {
    int count = e.kind == Kind::Spanning ? e.last - e.first + 1 : 1;
    for (int k = 0; k < count; ++k) {
        if (e.kind != Kind::Wide) slice(e.first + k);
        std::vector<Record>& l = listOf(e, k);
        e.position[k] = static_cast<std::uint32_t>(l.size());
        l.push_back(record);
    }
    if (e.team == noTeam || e.kind == Kind::Wide) return;
    for (int k = 0; k < count; ++k) {
        Slice& s = slices_[static_cast<std::size_t>(e.first + k - firstSlice_)];
        (e.kind == Kind::Narrow ? s.teams : s.spanTeams)[e.team].push_back(e.position[k]);
    }
}

// Removes the entry's records; the last record of each list takes the freed place.
void ColliderGrid::unlink(Entry& e) {
    if (e.kind == Kind::Narrow) {
        unlinkNarrow(e);
        return;
    }
    if (e.kind == Kind::Spanning) {
        for (int k = 0; k <= e.last - e.first; ++k) unlinkSpanning(e, k);
        return;
    }
    std::uint32_t at = e.position[0];
    if (at + 1 != wide_.size()) {
        wide_[at] = wide_.back();
        entries_[wide_[at].slot].position[0] = at;
    }
    wide_.pop_back();
}

// The k-th record of a spanning entry, and its place in its team's list of that slice.
void ColliderGrid::unlinkSpanning(Entry& e, int k) {
    Slice& s = slices_[static_cast<std::size_t>(e.first + k - firstSlice_)];
    std::vector<Record>& l = s.spanning;
    std::uint32_t at = e.position[k];
    if (e.team != noTeam) erasePlace(s.spanTeams[e.team], at);
    if (at + 1 != l.size()) {
        l[at] = l.back();
        Entry& moved = entries_[l[at].slot];
        moved.position[e.first + k - moved.first] = at;
        markTeam(moved.team, false);  // its anchor tells where its record lies
        if (moved.team != noTeam) {
            std::vector<std::uint32_t>& places = s.spanTeams[moved.team];
            places.pop_back();  // the last record holds the highest place of its team
            insertPlace(places, at);
        }
    }
    l.pop_back();
}

// The same for a narrow record, whose slice also lists the places of its team's records.
void ColliderGrid::unlinkNarrow(Entry& e) {
    Slice& s = slices_[static_cast<std::size_t>(e.first - firstSlice_)];
    std::vector<Record>& l = s.narrow;
    std::uint32_t at = e.position[0], last = static_cast<std::uint32_t>(l.size() - 1);
    if (e.team != noTeam) erasePlace(s.teams[e.team], at);
    if (at != last) {
        l[at] = l.back();
        Entry& moved = entries_[l[at].slot];
        moved.position[0] = at;
        markTeam(moved.team, false);  // its anchor tells where its record lies
        if (moved.team != noTeam) {
            std::vector<std::uint32_t>& places = s.teams[moved.team];
            places.pop_back();  // `last` is the highest place of its team
            insertPlace(places, at);
        }
    }
    l.pop_back();
}

void ColliderGrid::setTeam(std::uint32_t slot, Team team) {
    if (!contains(slot) || team >= teamCount) return;
    Entry& e = entries_[slot];
    if (e.team == team) return;
    if (e.kind != Kind::Wide) {
        for (int k = 0; k <= e.last - e.first; ++k) {
            Slice& s = slices_[static_cast<std::size_t>(e.first + k - firstSlice_)];
            auto& lists = e.kind == Kind::Narrow ? s.teams : s.spanTeams;
            if (e.team != noTeam) erasePlace(lists[e.team], e.position[k]);
            if (team != noTeam) insertPlace(lists[team], e.position[k]);
        }
    }
    markTeam(e.team, true);
    markTeam(team, true);
    e.team = team;
}

// The order of a team's anchors is made again at its next nearest query: from scratch when
// its members changed, else by an insertion sort of the moved anchors, nearly in order.
void ColliderGrid::markTeam(Team team, bool membersChanged) {
    if (team >= teamCount) return;
    TeamOrder& order = teamOrders_[team];
    order.moved = true;
    order.membersChanged |= membersChanged;
}

ColliderGrid::Span ColliderGrid::spanOf(const Aabb& bounds) {
    int first = sliceOf(bounds.min.x);
    // Most colliders are narrow and far from the limits: their right edge cannot reach a slice
    // that would make them wide, so it need not be found.
    if (bounds.max.x - bounds.min.x <= sliceWidth && first > -sliceLimit &&
        first < sliceLimit - maxSlicesPerCollider)
        return {Kind::Narrow, first, first};
    Span span{Kind::Spanning, first, sliceOf(bounds.max.x)};
    if (bounds.max.x - bounds.min.x <= sliceWidth) span.kind = Kind::Narrow;
    if (span.last - span.first >= maxSlicesPerCollider || span.first <= -sliceLimit ||
        span.last >= sliceLimit)
        span.kind = Kind::Wide;
    if (span.kind != Kind::Spanning) span.last = span.first;
    return span;
}

ColliderGrid::Record ColliderGrid::recordOf(std::uint32_t slot, const WorldShape& shape,
                                            std::uint32_t layerBit, bool trigger, Kind kind,
                                            int first) {
    Record r;
    r.bounds = shape.bounds;
    r.slot = slot;
    r.first = static_cast<std::int16_t>(kind == Kind::Spanning ? first : 0);
    r.layerBit = static_cast<std::uint8_t>(layerBit);
    r.trigger = trigger;
    r.box = shape.kind == ShapeKind::Box;
    r.upright = r.box && isUpright(shape);
    r.a = shape.a;
    r.ab = r.box ? shape.half : shape.b - shape.a;
    float length2 = r.box ? 0.0f : r.ab.sqrLength();
    r.inverseLength2 = length2 > 0.0f ? 1.0f / length2 : 0.0f;
    r.radius = shape.radius;
    return r;
}

void ColliderGrid::put(std::uint32_t slot, const WorldShape& shape, std::uint32_t layerBit,
                       bool trigger, Team team, const Vec3* anchor) {
    if (team >= teamCount) team = noTeam;
    if (slot >= entries_.size()) entries_.resize(slot + 1);
    Entry& e = entries_[slot];
    Span span = spanOf(shape.bounds);
    bool relink = !e.present || span.kind != e.kind || span.first != e.first || span.last != e.last;
    bool sameMember = e.present && span.kind == e.kind && team == e.team;
    if (!sameMember && e.present) markTeam(e.team, true);
    markTeam(team, !sameMember);
    if (e.present && relink) unlink(e);
    if (e.present && !relink) setTeam(slot, team);
    e.team = team;
    Record r = recordOf(slot, shape, layerBit, trigger, span.kind, span.first);
    e.shape = shape;
    e.anchor = anchor ? *anchor : (shape.bounds.min + shape.bounds.max) * 0.5f;
    e.present = true;
    e.kind = span.kind;
    e.first = span.first;
    e.last = span.last;
    if (relink) {
        link(r, e);
        return;
    }
    int count = span.kind == Kind::Spanning ? span.last - span.first + 1 : 1;
    for (int k = 0; k < count; ++k) listOf(e, k)[e.position[k]] = r;
}

void ColliderGrid::place(std::uint32_t slot, const Pose& pose, const ColliderDesc& desc,
                         ShapeFrame& frame, Team team, const Vec3& anchor) {
    if (team >= teamCount) team = noTeam;
    std::uint32_t bit = layerBit(desc.layer);
    if (!contains(slot) || entries_[slot].team != team) {
        put(slot, placeShape(pose, desc, &frame), bit, desc.isTrigger, team, &anchor);
        return;
    }
    Entry& e = entries_[slot];
    placeShapeInto(e.shape, pose, desc, &frame);
    Span span = spanOf(e.shape.bounds);
    markTeam(team, span.kind != e.kind);  // a change of kind changes the team's members
    e.anchor = anchor;
    Record r = recordOf(slot, e.shape, bit, desc.isTrigger, span.kind, span.first);
    if (span.kind != e.kind || span.first != e.first || span.last != e.last) {
        unlink(e);  // to other slices, as put takes it
        e.kind = span.kind;
        e.first = span.first;
        e.last = span.last;
        link(r, e);
        return;
    }
    int count = span.kind == Kind::Spanning ? span.last - span.first + 1 : 1;
    for (int k = 0; k < count; ++k) listOf(e, k)[e.position[k]] = r;
}

// What put stores for the moved shape, without copying the shape or rebuilding the parts of
// the records a move leaves as they were.
bool ColliderGrid::moveInPlace(std::uint32_t slot, const ShapeFrame& frame, const Vec3& position,
                               Team team, const Vec3& anchor) {
    if (team >= teamCount) team = noTeam;
    if (!contains(slot)) return false;
    Entry& e = entries_[slot];
    if (e.kind == Kind::Wide || e.team != team) return false;
    Vec3 center = position + frame.offset;
    Aabb bounds{center - frame.extent, center + frame.extent};  // as moveShape places them
    Span span = spanOf(bounds);
    if (span.kind != e.kind || span.first != e.first || span.last != e.last) return false;
    moveShape(e.shape, frame, position);
    e.anchor = anchor;
    markTeam(team, false);
    const WorldShape& s = e.shape;
    int count = span.kind == Kind::Spanning ? span.last - span.first + 1 : 1;
    for (int k = 0; k < count; ++k) {
        Record& r = listOf(e, k)[e.position[k]];
        r.bounds = s.bounds;
        r.a = s.a;
        if (r.box) continue;  // its half lengths stay
        r.ab = s.b - s.a;
        float length2 = r.ab.sqrLength();
        r.inverseLength2 = length2 > 0.0f ? 1.0f / length2 : 0.0f;
    }
    return true;
}

void ColliderGrid::remove(std::uint32_t slot) {
    if (!contains(slot)) return;
    unlink(entries_[slot]);
    entries_[slot].present = false;
    markTeam(entries_[slot].team, true);
}

}  // namespace hg::physics
