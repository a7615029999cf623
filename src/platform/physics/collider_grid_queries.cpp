#include "platform/physics/collider_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

// The grid's queries: sphere and box overlaps, rays, and the nearest collider of a team. Keeping
// the index up to date (putting, moving, placing and removing colliders) is collider_grid.cpp.
namespace hg::physics {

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
void ColliderGrid::offerNearest(const Record& r, float d, std::int64_t order, const Vec3& centre,
                                float radius, const Aabb& box, const QueryFilter& filter,
                                Nearest& best) const {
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
            order.anchors.push_back(anchorOf(slot, e));
            order.reach = std::max(order.reach, reachOf(e));
        }
        std::sort(order.anchors.begin(), order.anchors.end(),
                  [](const Anchor& a, const Anchor& b) { return a.at.x < b.at.x; });
    } else if (order.moved) {
        // Anchors move a little per step: an insertion sort of the last order is nearly free.
        for (std::size_t i = 0; i < order.anchors.size(); ++i) {
            const Entry& e = entries_[order.anchors[i].slot];
            order.reach = std::max(order.reach, reachOf(e));
            Anchor moved = anchorOf(order.anchors[i].slot, e);
            std::size_t j = i;
            for (; j > 0 && order.anchors[j - 1].at.x > moved.at.x; --j)
                order.anchors[j] = order.anchors[j - 1];
            order.anchors[j] = moved;
        }
    }
    if (order.moved || order.membersChanged) {
        order.xs.resize(order.anchors.size());
        for (std::size_t i = 0; i < order.anchors.size(); ++i) order.xs[i] = order.anchors[i].at.x;
        order.blockXs.clear();
        for (std::size_t i = 0; i < order.xs.size(); i += blockLength)
            order.blockXs.push_back(order.xs[i]);
    }
    order.moved = order.membersChanged = false;
    return order;
}

// What std::lower_bound gives, by counting instead of halving: a search's steps wait on each
// other and on the processor's guesses, where counts of independent comparisons run side by side.
// The blocks whose first x is left of `x` end before the answer's block, and the next block's
// first x is not left of it, so the answer lies in the last such block.
std::size_t ColliderGrid::anchorsLeftOf(const TeamOrder& order, float x) {
    std::size_t blocks = 0;
    for (float first : order.blockXs) blocks += static_cast<std::size_t>(first < x);
    if (blocks == 0) return 0;
    std::size_t from = (blocks - 1) * blockLength;
    std::size_t to = std::min(from + blockLength, order.xs.size());
    std::size_t left = from;
    for (std::size_t i = from; i < to; ++i) left += static_cast<std::size_t>(order.xs[i] < x);
    return left;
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
        const Entry& e = entries_[r.slot];
        if (e.team == team)
            offerNearest(r, (e.anchor - centre).sqrLength(), wideOrder++, centre, radius, box,
                         filter, best);
    }
    int lastSlice = firstSlice_ + static_cast<int>(slices_.size()) - 1;
    int first = std::max(sliceOf(box.min.x) - 1, firstSlice_),
        last = std::min(sliceOf(box.max.x), lastSlice);
    int firstSpanned = std::max(sliceOf(box.min.x), firstSlice_);
    // A record's place in overlapSphereTeam's order: narrow ones by slice, then place there;
    // after them the spanning ones, met in the first slice of the range they reach into.
    auto offer = [&](const Anchor& a) {
        float d = (a.at - centre).sqrLength();
        if (best.found && d > best.distance2) return;  // its record need not be read
        if (a.kind == Kind::Narrow) {
            if (a.first < first || a.first > last) return;
            std::int64_t place = (static_cast<std::int64_t>(a.first - first) << 32) + a.place;
            if (best.found && !(d < best.distance2 || place < best.order)) return;
            const Slice& home = slices_[static_cast<std::size_t>(a.first - firstSlice_)];
            offerNearest(home.narrow[a.place], d, place, centre, radius, box, filter, best);
            return;
        }
        const Entry& e = entries_[a.slot];
        if (e.last < firstSpanned || e.first > last) return;
        int met = std::max(e.first, firstSpanned);
        std::uint32_t at = e.position[met - e.first];
        std::int64_t place =
            kSpanningOrder + (static_cast<std::int64_t>(met - firstSpanned) << 32) + at;
        if (best.found && !(d < best.distance2 || place < best.order)) return;
        const Slice& home = slices_[static_cast<std::size_t>(met - firstSlice_)];
        offerNearest(home.spanning[at], d, place, centre, radius, box, filter, best);
    };
    // Anchors in x order, from the centre outward; the squared gap in x alone bounds the
    // distance, so a side ends where it exceeds the best.
    const TeamOrder& order = teamOrder(team);
    const std::vector<Anchor>& anchors = order.anchors;
    std::size_t right = anchorsLeftOf(order, centre.x), left = right;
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
