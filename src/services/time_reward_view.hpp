#pragma once
#include "platform/math.hpp"

namespace hg {

class GameObject;
class Runtime;

// The time reward's object "OfflineTimeManager" under `canvas`, centred at `position`: a clock
// icon with the running total "TextOfflineTime" and a box icon with the last grant
// "TextOfflineReward", both bound to its OfflineTimeManager.
GameObject* addOfflineTimeReward(Runtime& rt, GameObject* canvas, const Vec2& position);

}  // namespace hg
