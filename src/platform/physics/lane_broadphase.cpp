/*
 * Finds which collision proxies have meeting bounds for Bullet, by filing every proxy under each
 * of its filter group bits and, within a group, in the slices along x that its bounds reach or in
 * one wide list. Creating a proxy or changing its bounds refiles it where needed and notes it in
 * moved_. calculateOverlappingPairs then works from moved_ alone: it drops the pairs that have
 * parted, searches for new ones around each moved proxy, and empties the list. Ray and box tests
 * bypass the slices and walk all_, the list that also owns the proxies.
 */
#include "platform/physics/lane_broadphase.hpp"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace hg::physics::engine {

// Bullet's proxy plus its own places in the lists, so that leaving all_ or moved_ needs no search.
// These places must change together with the lists.
struct LaneBroadphase::Proxy : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;
    Span span;           // where it is filed
    bool moved = false;  // in moved_ at movedIndex
    std::size_t movedIndex = 0;
    std::size_t allIndex = 0;  // position in all_
};

namespace {

using Proxy = LaneBroadphase::Proxy;

// Inclusive on all three axes: bounds that just touch count as meeting.
bool boundsMeet(const Proxy& a, const Proxy& b) {
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

// Exact comparison on purpose: any change, however small, counts as a move. NaN never equals
// itself, so such bounds count as moved each time.
bool sameBounds(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

// Unsigned, so that the loops shifting the bits right reach zero: a filter of -1, shifted as a
// signed number, would stay -1 for ever.
std::uint32_t bitsOf(int filter) { return static_cast<std::uint32_t>(filter); }

// Removes one pointer from a list whose order carries no meaning beyond being repeatable.
void eraseFrom(std::vector<Proxy*>& list, const Proxy* p) {
    auto it = std::find(list.begin(), list.end(), p);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Pairs that have a moved proxy and whose bounds no longer meet.
struct PartedPairs : btOverlapCallback {
    // Returning true makes the cache remove the pair. Two proxies that both stayed put cannot have
    // parted, so their bounds are not compared.
    bool processOverlap(btBroadphasePair& pair) override {
        const auto* a = static_cast<const Proxy*>(pair.m_pProxy0);
        const auto* b = static_cast<const Proxy*>(pair.m_pProxy1);
        return (a->moved || b->moved) && !boundsMeet(*a, *b);
    }
};

}  // namespace

LaneBroadphase::LaneBroadphase() : pairs_(std::make_unique<btHashedOverlappingPairCache>()) {}

LaneBroadphase::~LaneBroadphase() {
    for (Proxy* p : all_) delete p;
}

int LaneBroadphase::sliceOf(float x) {
    float s = std::floor(x / sliceWidth);
    if (!(s > -sliceLimit)) return -sliceLimit;  // also catches NaN
    // Clamped before the cast, since converting a float outside int's range is undefined. Both
    // limits also mark a proxy as too far out, which spanOf files as wide.
    if (s >= sliceLimit) return sliceLimit;
    return static_cast<int>(s);
}

// The slices bounds reach, and whether they are too wide (or too far) for slices.
LaneBroadphase::Span LaneBroadphase::spanOf(const btVector3& aabbMin, const btVector3& aabbMax) {
    Span span;
    span.first = sliceOf(aabbMin.x());
    // Keeps last from falling below first, even when the upper bound is NaN, so a proxy that is
    // not wide is filed in at least one slice.
    span.last = std::max(sliceOf(aabbMax.x()), span.first);
    span.wide = span.last - span.first >= maxSlicesPerProxy || span.first <= -sliceLimit ||
                span.last >= sliceLimit;
    return span;
}

// Grows the group's row of slices to include index, at either end. With slices 4 to 6 held, index
// 2 inserts two in front and first becomes 2; index 9 then resizes the row to 8. Growing may move
// the slices, so use the returned reference before the next call.
std::vector<Proxy*>& LaneBroadphase::slice(Group& g, int index) {
    if (g.slices.empty()) {
        g.first = index;
        g.slices.resize(1);
    } else if (index < g.first) {
        g.slices.insert(g.slices.begin(), static_cast<std::size_t>(g.first - index),
                        std::vector<Proxy*>{});
        g.first = index;
    } else if (index >= g.first + static_cast<int>(g.slices.size())) {
        g.slices.resize(static_cast<std::size_t>(index - g.first + 1));
    }
    return g.slices[static_cast<std::size_t>(index - g.first)];
}

void LaneBroadphase::file(Proxy& p) {
    std::uint32_t bits = bitsOf(p.m_collisionFilterGroup);
    for (int b = 0; bits; ++b, bits >>= 1) {
        if (!(bits & 1u)) continue;
        Group& g = groups_[b];
        ++g.count;
        if (p.span.wide) {
            g.wide.push_back(&p);
            continue;
        }
        for (int s = p.span.first; s <= p.span.last; ++s) slice(g, s).push_back(&p);
    }
}

// Must run while span and filter group are still those the proxy was filed with, since they tell
// which lists hold it.
void LaneBroadphase::unfile(Proxy& p) {
    std::uint32_t bits = bitsOf(p.m_collisionFilterGroup);
    for (int b = 0; bits; ++b, bits >>= 1) {
        if (!(bits & 1u)) continue;
        Group& g = groups_[b];
        --g.count;
        if (p.span.wide) {
            eraseFrom(g.wide, &p);
            continue;
        }
        for (int s = p.span.first; s <= p.span.last; ++s)
            eraseFrom(g.slices[static_cast<std::size_t>(s - g.first)], &p);
    }
}

void LaneBroadphase::markMoved(Proxy& p) {
    if (p.moved) return;
    p.moved = true;
    p.movedIndex = moved_.size();
    moved_.push_back(&p);
}

btBroadphaseProxy* LaneBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int /*shapeType*/, void* userPtr, int group,
                                               int mask, btDispatcher* /*dispatcher*/) {
    auto* p = new Proxy(aabbMin, aabbMax, userPtr, group, mask);
    if (freeIds_.empty()) {
        p->m_uniqueId = nextId_++;
    } else {
        p->m_uniqueId = freeIds_.back();
        freeIds_.pop_back();
    }
    p->span = spanOf(aabbMin, aabbMax);
    file(*p);
    p->allIndex = all_.size();
    all_.push_back(p);
    markMoved(*p);
    return p;
}

void LaneBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    // Pairs go first, while the proxy and its id are still valid: the cache finds pairs by id, and
    // the id is handed out again below.
    pairs_->removeOverlappingPairsContainingProxy(p, dispatcher);
    unfile(*p);
    all_[p->allIndex] = all_.back();
    all_[p->allIndex]->allIndex = p->allIndex;
    all_.pop_back();
    // Blanked rather than erased, so that the movedIndex of the other moved proxies stays right;
    // calculateOverlappingPairs skips the nulls.
    if (p->moved) moved_[p->movedIndex] = nullptr;
    freeIds_.push_back(p->m_uniqueId);
    delete p;
}

void LaneBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto* p = static_cast<Proxy*>(proxy);
    if (sameBounds(p->m_aabbMin, aabbMin) && sameBounds(p->m_aabbMax, aabbMax)) return;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    Span span = spanOf(aabbMin, aabbMax);
    if (span.first != p->span.first || span.last != p->span.last || span.wide != p->span.wide) {
        // Taken out under the old span before the new one is stored, else unfile would look in the
        // wrong slices.
        unfile(*p);
        p->span = span;
        file(*p);
    }
    markMoved(*p);
}

void LaneBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                             btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LaneBroadphase::rayTest(const btVector3& /*rayFrom*/, const btVector3& /*rayTo*/,
                             btBroadphaseRayCallback& callback, const btVector3& /*aabbMin*/,
                             const btVector3& /*aabbMax*/) {
    // Every proxy is offered without a look at its bounds, so the callback has to reject those the
    // ray misses.
    for (Proxy* p : all_) callback.process(p);
}

void LaneBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    for (Proxy* p : all_) {
        if (TestAabbAgainstAabb2(aabbMin, aabbMax, p->m_aabbMin, p->m_aabbMax)) callback.process(p);
    }
}

void LaneBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (moved_.empty()) return;
    if (pairs_->getNumOverlappingPairs() > 0) {
        PartedPairs parted;
        pairs_->processAllOverlappingPairs(&parted, dispatcher);
    }
    for (Proxy* p : moved_) {
        if (p) findPairs(*p);
    }
    // Flags are cleared only after the whole search, as PartedPairs reads them and markMoved
    // relies on them to list a proxy once.
    for (Proxy* p : moved_) {
        if (p) p->moved = false;
    }
    moved_.clear();
}

// Pairs of a moved proxy with the proxies of every group its mask accepts.
void LaneBroadphase::findPairs(Proxy& p) {
    // No mask can accept a proxy without group bits, so it can have no pairs.
    if (p.m_collisionFilterGroup == 0) return;
    std::uint32_t bits = bitsOf(p.m_collisionFilterMask);
    for (int b = 0; bits; ++b, bits >>= 1) {
        if ((bits & 1u) && groups_[b].count > 0) findPairsIn(groups_[b], p);
    }
}

// A proxy of the group filed in several slices is met in the first slice it shares with p.
void LaneBroadphase::findPairsIn(const Group& g, Proxy& p) {
    auto consider = [&](Proxy* q) {
        // The other half of the filter: findPairs chose this group by p's mask, and here q's mask
        // must accept p's group too.
        if (q == &p || !(bitsOf(p.m_collisionFilterGroup) & bitsOf(q->m_collisionFilterMask)))
            return;
        if (boundsMeet(p, *q))
            pairs_->addOverlappingPair(&p, q);  // an existing pair stays as it is
    };
    for (Proxy* q : g.wide) consider(q);
    if (g.slices.empty()) return;
    // Clipped to the slices the group has, which also bounds the loop for a wide p.
    int lo = std::max(p.span.first, g.first);
    int hi = std::min(p.span.last, g.first + static_cast<int>(g.slices.size()) - 1);
    for (int s = lo; s <= hi; ++s) {
        for (Proxy* q : g.slices[static_cast<std::size_t>(s - g.first)]) {
            // With q in slices 3 to 5 and p in 4 to 6, both 4 and 5 are shared, but max(3, 4) is
            // 4, so q is considered there alone.
            if (std::max(q->span.first, p.span.first) == s) consider(q);
        }
    }
}

void LaneBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    // Fixed, practically endless bounds, not the union of the proxies' own.
    aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}

}  // namespace hg::physics::engine
