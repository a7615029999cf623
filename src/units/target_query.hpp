#pragma once
// Target selection shared by heroes and zombies: the objects of all colliders within the
// detection radius, examined nearest first by straight-line distance from the unit.
#include <vector>

#include "platform/math.hpp"

namespace hg {

class GameObject;

// One object met by the query (once per collider) and its distance from the query's centre.
struct Candidate {
    GameObject* object = nullptr;
    float distance = 0;
};

// The candidates around `centre`, in query order. The list is reused by the next call, so a
// caller scans it before sending any message.
const std::vector<Candidate>& candidatesAround(const Vec3& centre, float radius);

// Whether `a` comes before `b` nearest first; equal distances keep the query order, which is
// one of the orders the units' comparison (it never reports equality) allows.
inline bool examinedBefore(const Candidate& a, std::size_t ia, const Candidate& b, std::size_t ib) {
    return a.distance < b.distance || (a.distance == b.distance && ia < ib);
}

// The comparison the units sort with: 1 when `a` is farther from `centre` than `b`, else -1.
int CompareCondition(const Vec3& centre, const GameObject& a, const GameObject& b);

}  // namespace hg
