/*
 * Ranks objects by their distance from a centre, either in pairs or in one pass that keeps both
 * extremes.
 */
#include "units/target_query.hpp"

#include "platform/game_object.hpp"

namespace hg {

int CompareCondition(const Vec3& centre, const GameObject& a, const GameObject& b) {
    float da = Vec3::distance(centre, a.transform.position());
    float db = Vec3::distance(centre, b.transform.position());
    return da > db ? 1 : -1;
}

void NearestScan::offer(GameObject* candidate) {
    float d = (candidate->transform.position() - centre_).sqrLength();
    // Strict here but >= below: of equally distant candidates the earliest offered stays first and
    // the latest becomes last.
    if (!first_ || d < firstSq_) {
        first_ = candidate;
        firstSq_ = d;
    }
    if (!last_ || d >= lastSq_) {
        last_ = candidate;
        lastSq_ = d;
    }
}

}  // namespace hg
