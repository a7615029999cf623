#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace hg {

class GameObject;
class Image;
class OfflineTimeManager;
class Runtime;

// Fills the time reward's bar with the share of the hour counted towards the next free box.
class TimeRewardProgress : public Cloneable<TimeRewardProgress, Behaviour> {
public:
    Handle<OfflineTimeManager> manager;  // whose total is shown
    Handle<Image> fill;                  // the bar's fill, 0 empty .. 1 a box is due

    void lateUpdate() override;
};

// The time reward's object "OfflineTimeManager" under `canvas`, centred at `position`: on a
// plate of its own colour, so that it never reads as the battle's clock, the gift icon
// "iconBox", the running total "TextOfflineTime" over a bar that fills towards the next box,
// and the last grant "TextOfflineReward", all bound to its OfflineTimeManager.
GameObject* addOfflineTimeReward(Runtime& rt, GameObject* canvas, const Vec2& position);

}  // namespace hg
