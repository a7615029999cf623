#pragma once
#include <array>
#include <map>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

// On "DropItem": rolls what a dead zombie leaves, one of five items or nothing, and clones the
// chosen item three units above the zombie.
class Droprate : public Cloneable<Droprate, Behaviour> {
public:
    Handle<GameObject> DropItem1, DropItem2, DropItem3, DropItem4, DropItem5;  // item templates
    std::array<float, 6> ProbabilityValue{};  // weights, set at start
    std::map<int, std::string> ObjectValue;   // index → outcome key "A".."F", set at start

    void start() override;

    // Rolls and drops an item for a zombie that died at `position`; returns the item or none.
    GameObject* CreatObj(const Vec3& position);
    // The weighted choice: index i with chance weights[i] / sum.
    static int Inder(const std::array<float, 6>& weights);
    // The same choice for a roll r in [0, sum]; the last index when r reaches the very end.
    static int pick(const std::array<float, 6>& weights, float r);
};

}  // namespace hg
