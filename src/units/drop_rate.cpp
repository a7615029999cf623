/*
 * Rolls what a kill leaves behind and clones the matching item. start() fills the weights and the
 * outcome keys; CreatObj() then gets an index from Inder() and pick(), looks up its key and clones
 * the template behind that key.
 */
#include "units/drop_rate.hpp"

#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "units/drop_track.hpp"

namespace hg {
namespace {
constexpr float kDropHeight = 3.0f;  // items appear this far above the dead zombie
}  // namespace

void Droprate::start() {
    // The weights add up to 1.53, not 1: F, which drops nothing, comes up in 1 / 1.53 or about 65%
    // of the rolls, and A in about 2%.
    ProbabilityValue = {0.03f, 0.05f, 0.1f, 0.15f, 0.2f, 1.0f};
    ObjectValue = {{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}, {5, "F"}};
}

int Droprate::pick(const std::array<float, 6>& weights, float r) {
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // For r = 0.1 the weights 0.03 and 0.05 are passed, leaving 0.02, which is below 0.1:
        // index 2.
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    return static_cast<int>(weights.size()) - 1;
}

int Droprate::Inder(const std::array<float, 6>& weights) {
    float sum = 0;
    for (float w : weights) sum += w;
    return pick(weights, Random::range(0.0f, sum));
}

GameObject* Droprate::CreatObj(const Vec3& position) {
    const std::string& key = ObjectValue[Inder(ProbabilityValue)];
    const Handle<GameObject>* items[] = {&DropItem1, &DropItem2, &DropItem3, &DropItem4,
                                         &DropItem5};
    // F ends here, and so does the empty string that the map lookup creates for an unknown index.
    if (key.size() != 1 || key[0] < 'A' || key[0] > 'E') return nullptr;
    GameObject* item = items[key[0] - 'A']->get();
    if (!item) return nullptr;
    Vec3 spawn{position.x, position.y + kDropHeight, position.z};
    GameObject* dropped = Runtime::current().instantiate(*item, spawn, Quat::identity());
    // Item templates wait in the scene with their flight switched off; a dropped one flies.
    if (Droptrack* track = dropped->getComponent<Droptrack>()) track->setEnabled(true);
    return dropped;
}

}  // namespace hg
