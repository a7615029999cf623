#pragma once
// Target selection shared by heroes and zombies: the candidates of a unit's query (see
// CombatUnit::candidatesAround), examined nearest first by straight-line distance from the unit.
#include "platform/math.hpp"

namespace hg {

class GameObject;

// Scans candidates nearest first without sorting them: offer() each one that passes the
// caller's filter, in query order; `first` is the nearest offered (the query order breaking
// ties, one of the orders the units' comparison, which never reports equality, allows) and
// `last` the farthest (the one a nearest-first scan examines last).
class NearestScan {
public:
    explicit NearestScan(const Vec3& centre) : centre_(centre) {}
    void offer(GameObject* candidate);
    GameObject* first() const { return first_; }
    GameObject* last() const { return last_; }

private:
    Vec3 centre_;
    GameObject* first_ = nullptr;
    GameObject* last_ = nullptr;
    float firstSq_ = 0, lastSq_ = 0;  // squared distances order the same as distances
};

// The comparison the units sort with: 1 when `a` is farther from `centre` than `b`, else -1.
int CompareCondition(const Vec3& centre, const GameObject& a, const GameObject& b);

}  // namespace hg
