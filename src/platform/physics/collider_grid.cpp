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

// Calls visitRecord once for every record that may reach into [minX, maxX]: narrow ones from
// one slice further left, spanning ones in the first slice of the range they share.
template <class Visit>
void ColliderGrid::visit(float minX, float maxX, Visit&& visitRecord) const {
    int lastSlice = firstSlice_ + static_cast<int>(slices_.size()) - 1;
    int first = std::max(sliceOf(minX) - 1, firstSlice_), last = std::min(sliceOf(maxX), lastSlice);
    for (int s = first; s <= last; ++s) {
        for (const Record& r : slices_[static_cast<std::size_t>(s - firstSlice_)].narrow) {
            if (r.bounds.max.x >= minX && r.bounds.min.x <= maxX) visitRecord(r);
        }
    }
    visitWide(minX, maxX, visitRecord);
}

// The same for the colliders wider than a slice.
template <class Visit>
void ColliderGrid::visitWide(float minX, float maxX, Visit&& visitRecord) const {
    int lastSlice = firstSlice_ + static_cast<int>(slices_.size()) - 1;
    int first = std::max(sliceOf(minX), firstSlice_), last = std::min(sliceOf(maxX), lastSlice);
    for (int s = first; s <= last; ++s) {
        for (const Record& r : slices_[static_cast<std::size_t>(s - firstSlice_)].spanning) {
            if (std::max(static_cast<int>(r.first), first) == s)
                visitRecord(r);  // else met in an earlier slice
        }
    }
    for (const Record& r : wide_) visitRecord(r);
}

// visitWide for the colliders of one team: the same records in the same order, read through
// the team's places in each slice.
template <class Visit>
void ColliderGrid::visitWideOfTeam(float minX, float maxX, Team team, Visit&& visitRecord) const {
    int lastSlice = firstSlice_ + static_cast<int>(slices_.size()) - 1;
    int first = std::max(sliceOf(minX), firstSlice_), last = std::min(sliceOf(maxX), lastSlice);
    for (int s = first; s <= last; ++s) {
        const Slice& slice = slices_[static_cast<std::size_t>(s - firstSlice_)];
        for (std::uint32_t place : slice.spanTeams[team]) {
            const Record& r = slice.spanning[place];
            if (std::max(static_cast<int>(r.first), first) == s) visitRecord(r);
        }
    }
    for (const Record& r : wide_) {
        if (entries_[r.slot].team == team) visitRecord(r);
    }
}

void ColliderGrid::overlapSphere(const Vec3& centre, float radius, const QueryFilter& filter,
                                 std::vector<std::uint32_t>& out) const {
    if (slices_.empty() && wide_.empty()) return;
    Aabb box{centre - Vec3{radius, radius, radius}, centre + Vec3{radius, radius, radius}};
    // Narrow colliders, the bulk of a battle, in one tight loop per slice: every record is
    // written out and kept only if it meets the sphere.
    int lastSlice = firstSlice_ + static_cast<int>(slices_.size()) - 1;
    int first = std::max(sliceOf(box.min.x) - 1, firstSlice_),
        last = std::min(sliceOf(box.max.x), lastSlice);
    for (int s = first; s <= last; ++s) {
        const std::vector<Record>& list = slices_[static_cast<std::size_t>(s - firstSlice_)].narrow;
        std::size_t base = out.size(), kept = 0;
        out.resize(base + list.size());
        std::uint32_t* to = out.data() + base;
        for (const Record& r : list) {
            bool meets = accepts(r, filter);
            meets &= meetsSphere(r, centre, radius, box);
            to[kept] = r.slot;
            kept += meets;
        }
        out.resize(base + kept);
    }
    visitWide(box.min.x, box.max.x, [&](const Record& r) {
        if (accepts(r, filter) && meetsSphere(r, centre, radius, box)) out.push_back(r.slot);
    });
}

void ColliderGrid::overlapSphereTeam(const Vec3& centre, float radius, Team team,
                                     const QueryFilter& filter,
                                     std::vector<std::uint32_t>& out) const {
    if (team == noTeam || team >= teamCount || (slices_.empty() && wide_.empty())) return;
    Aabb box{centre - Vec3{radius, radius, radius}, centre + Vec3{radius, radius, radius}};
    int lastSlice = firstSlice_ + static_cast<int>(slices_.size()) - 1;
    int first = std::max(sliceOf(box.min.x) - 1, firstSlice_),
        last = std::min(sliceOf(box.max.x), lastSlice);
    for (int s = first; s <= last; ++s) {
        const Slice& slice = slices_[static_cast<std::size_t>(s - firstSlice_)];
        const std::vector<std::uint32_t>& places = slice.teams[team];
        std::size_t base = out.size(), kept = 0;
        out.resize(base + places.size());
        std::uint32_t* to = out.data() + base;
        for (std::uint32_t place : places) {
            const Record& r = slice.narrow[place];
            bool meets = accepts(r, filter);
            meets &= meetsSphere(r, centre, radius, box);
            to[kept] = r.slot;
            kept += meets;
        }
        out.resize(base + kept);
    }
    visitWideOfTeam(box.min.x, box.max.x, team, [&](const Record& r) {
        if (accepts(r, filter) && meetsSphere(r, centre, radius, box)) out.push_back(r.slot);
    });
}

void ColliderGrid::overlapBounds(const Aabb& box, std::vector<std::uint32_t>& out) const {
    visit(box.min.x, box.max.x, [&](const Record& r) {
        if (r.bounds.overlaps(box)) out.push_back(r.slot);
    });
}

// Slab test of a ray against bounds: false when it surely misses them within [0, maxDistance].
static bool rayMeetsBounds(const Aabb& b, const float origin[3], const float inverse[3],
                           float maxDistance) {
    const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float a = (lo[i] - origin[i]) * inverse[i], c = (hi[i] - origin[i]) * inverse[i];
        if (std::isnan(a) || std::isnan(c)) continue;  // parallel and on a slab plane
        t0 = std::max(t0, std::min(a, c));
        t1 = std::min(t1, std::max(a, c));
    }
    return t0 <= t1;
}

bool ColliderGrid::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           const QueryFilter& filter, std::uint32_t& slot, float& distance,
                           Vec3& normal) const {
    if (slices_.empty() && wide_.empty()) return false;
    float best = maxDistance;
    bool found = false;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float inv[3] = {1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z};
    // The pre-tests reach a little beyond the best hit: they may only skip colliders that surely
    // lie farther. One entered at exactly the best distance must reach the tie rule below,
    // whatever the rounding of the slab test, else the order of testing would pick the winner.
    auto beyondBest = [&](float t) { return t > best + best * 1e-5f + 1e-6f; };
    auto test = [&](const Record& r) {
        if (!accepts(r, filter) || !rayMeetsBounds(r.bounds, o, inv, best + best * 1e-5f + 1e-6f))
            return;
        float t;
        Vec3 n;
        if (!rayHits(entries_[r.slot].shape, origin, direction, best, t, n)) return;
        if (found && t == best && r.slot > slot)
            return;  // equal distance: lowest slot, for repeatability
        found = true;
        best = t;
        slot = r.slot;
        normal = n;
    };
    float endX = origin.x;
    if (direction.x != 0.0f)
        endX = std::isfinite(maxDistance) ? origin.x + direction.x * maxDistance
                                          : (direction.x > 0.0f ? INFINITY : -INFINITY);
    // Narrow records, slice by slice along the ray, until a slice starts beyond the best hit.
    int lastSlice = firstSlice_ + static_cast<int>(slices_.size()) - 1;
    int first = std::max(sliceOf(std::min(origin.x, endX)) - 1, firstSlice_);
    int last = std::min(sliceOf(std::max(origin.x, endX)), lastSlice);
    int count = last - first + 1;
    for (int k = 0; k < count; ++k) {
        int s = direction.x >= 0.0f ? first + k : last - k;
        // Narrow records of slice s lie within [s, s + 2) slice widths along x.
        float nearX = direction.x >= 0.0f ? static_cast<float>(s) * sliceWidth
                                          : static_cast<float>(s + 2) * sliceWidth;
        if (direction.x != 0.0f && beyondBest((nearX - origin.x) * inv[0])) break;
        for (const Record& r : slices_[static_cast<std::size_t>(s - firstSlice_)].narrow) test(r);
    }
    visitWide(std::min(origin.x, endX), std::max(origin.x, endX), test);
    if (found) distance = best;
    return found;
}

// --- The nearest collider of a team, read outward from the centre in x ---------------------

// Slack on a slice's edges for rounding in sliceOf, so that a bound never cuts off a record.
constexpr float kEdgeSlack = 1e-3f;
// Where the order of spanning records starts: after every narrow one.
constexpr std::int64_t kSpanningOrder = std::int64_t{1} << 61;

// The best so far: its squared distance, then its place in overlapSphereTeam's order.
struct ColliderGrid::Nearest {
    AcceptSlot accept = nullptr;
    const void* context = nullptr;
    bool found = false;
    float distance2 = 0;
    std::int64_t order = 0;
    std::uint32_t slot = 0;
};

// The distance first: most candidates of a crowd lose on it, before their records are read.
void ColliderGrid::offerNearest(const Record& r, std::int64_t order, const Vec3& centre,
                                float radius, const Aabb& box, const QueryFilter& filter,
                                Nearest& best) const {
    float d = (entries_[r.slot].anchor - centre).sqrLength();
    if (best.found && !(d < best.distance2 || (d == best.distance2 && order < best.order))) return;
    if (!accepts(r, filter) || !meetsSphere(r, centre, radius, box)) return;
    if (best.accept && !best.accept(r.slot, best.context)) return;
    best.found = true;
    best.distance2 = d;
    best.order = order;
    best.slot = r.slot;
}

const ColliderGrid::TeamOrder& ColliderGrid::teamOrder(Team team) const {
    TeamOrder& order = teamOrders_[team];
    auto reachOf = [](const Entry& e) {
        return std::max(std::fabs(e.anchor.x - e.shape.bounds.min.x),
                        std::fabs(e.shape.bounds.max.x - e.anchor.x));
    };
    if (order.membersChanged) {
        order.anchors.clear();
        order.reach = 0;
        for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
            const Entry& e = entries_[slot];
            if (!e.present || e.kind == Kind::Wide || e.team != team) continue;
            order.anchors.push_back({e.anchor, slot});
            order.reach = std::max(order.reach, reachOf(e));
        }
        std::sort(order.anchors.begin(), order.anchors.end(),
                  [](const Anchor& a, const Anchor& b) { return a.at.x < b.at.x; });
    } else if (order.moved) {
        // Anchors move a little per step: an insertion sort of the last order is nearly free.
        for (std::size_t i = 0; i < order.anchors.size(); ++i) {
            const Entry& e = entries_[order.anchors[i].slot];
            order.reach = std::max(order.reach, reachOf(e));
            Anchor moved{e.anchor, order.anchors[i].slot};
            std::size_t j = i;
            for (; j > 0 && order.anchors[j - 1].at.x > moved.at.x; --j)
                order.anchors[j] = order.anchors[j - 1];
            order.anchors[j] = moved;
        }
    }
    order.moved = order.membersChanged = false;
    return order;
}

bool ColliderGrid::nearestOfTeam(const Vec3& centre, float radius, Team team,
                                 const QueryFilter& filter, AcceptSlot accept, const void* context,
                                 std::uint32_t& slot) const {
    if (team == noTeam || team >= teamCount || (slices_.empty() && wide_.empty())) return false;
    Aabb box{centre - Vec3{radius, radius, radius}, centre + Vec3{radius, radius, radius}};
    Nearest best;
    best.accept = accept;
    best.context = context;
    // Wide colliders, very few, come after every other one in overlapSphereTeam.
    std::int64_t wideOrder = std::numeric_limits<std::int64_t>::max() / 2;
    for (const Record& r : wide_) {
        if (entries_[r.slot].team == team)
            offerNearest(r, wideOrder++, centre, radius, box, filter, best);
    }
    int lastSlice = firstSlice_ + static_cast<int>(slices_.size()) - 1;
    int first = std::max(sliceOf(box.min.x) - 1, firstSlice_),
        last = std::min(sliceOf(box.max.x), lastSlice);
    int firstSpanned = std::max(sliceOf(box.min.x), firstSlice_);
    // A record's place in overlapSphereTeam's order: narrow ones by slice, then place there;
    // after them the spanning ones, met in the first slice of the range they reach into.
    auto offer = [&](const Anchor& a) {
        float d = (a.at - centre).sqrLength();
        if (best.found && d > best.distance2) return;  // its entry and record need not be read
        const Entry& e = entries_[a.slot];
        if (e.kind == Kind::Narrow) {
            if (e.first < first || e.first > last) return;
            std::int64_t place = (static_cast<std::int64_t>(e.first - first) << 32) + e.position[0];
            if (best.found && !(d < best.distance2 || place < best.order)) return;
            const Slice& home = slices_[static_cast<std::size_t>(e.first - firstSlice_)];
            offerNearest(home.narrow[e.position[0]], place, centre, radius, box, filter, best);
            return;
        }
        if (e.last < firstSpanned || e.first > last) return;
        int met = std::max(e.first, firstSpanned);
        std::uint32_t at = e.position[met - e.first];
        std::int64_t place =
            kSpanningOrder + (static_cast<std::int64_t>(met - firstSpanned) << 32) + at;
        if (best.found && !(d < best.distance2 || place < best.order)) return;
        const Slice& home = slices_[static_cast<std::size_t>(met - firstSlice_)];
        offerNearest(home.spanning[at], place, centre, radius, box, filter, best);
    };
    // Anchors in x order, from the centre outward; the squared gap in x alone bounds the
    // distance, so a side ends where it exceeds the best.
    const TeamOrder& order = teamOrder(team);
    const std::vector<Anchor>& anchors = order.anchors;
    auto split = std::lower_bound(anchors.begin(), anchors.end(), centre.x,
                                  [](const Anchor& a, float x) { return a.at.x < x; });
    std::size_t right = static_cast<std::size_t>(split - anchors.begin()), left = right;
    // Nor can an anchor this far beyond the query's slices belong to a collider kept in them.
    float lowest = static_cast<float>(first) * sliceWidth - order.reach - kEdgeSlack;
    float highest = static_cast<float>(last + 1) * sliceWidth + order.reach + kEdgeSlack;
    auto beyond = [&](float x) {
        float dx = x - centre.x;
        return x < lowest || x > highest || (best.found && dx * dx > best.distance2);
    };
    bool rightOpen = true, leftOpen = true;
    while (rightOpen || leftOpen) {
        rightOpen = rightOpen && right < anchors.size() && !beyond(anchors[right].at.x);
        leftOpen = leftOpen && left > 0 && !beyond(anchors[left - 1].at.x);
        if (rightOpen) offer(anchors[right++]);
        if (leftOpen) offer(anchors[--left]);
    }
    if (best.found) slot = best.slot;
    return best.found;
}

}  // namespace hg::physics
