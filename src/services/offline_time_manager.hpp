#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class Text;

// The unit GetOfflineTimeToInt answers in.
enum class TimeType { Hour = 0, Minute = 1, Second = 2 };

// Rewards time with super boxes: one box for every full hour of a running total that goes on
// while the game is played and takes in the time away by the device clock. Shows the total as
// minutes:seconds and the last grant, and stores the total and the moment of leaving.
class OfflineTimeManager : public Cloneable<OfflineTimeManager, Behaviour> {
public:
    Handle<Text> showtime;    // the running total as minutes:seconds
    Handle<Text> RewardText;  // the last grant: "+1", "+2" or " " for none
    float totalTime = 0;      // seconds counted towards the next box

    static constexpr float kSecondsPerBox = 3600.0f;

    // Adds the whole minutes away to the stored total and grants the start reward.
    void CountReward();
    // Time since "LastTime" in whole hours, minutes or seconds (any other value: minutes),
    // cut towards zero; negative when the clock was set back. A "LastTime" that is no local
    // time stamp counts as no time away, with a warning.
    int GetOfflineTimeToInt(int type) const;
    int GetOfflineTimeToInt(TimeType type) const {
        return GetOfflineTimeToInt(static_cast<int>(type));
    }

    // "mm:ss" of a total: both numbers at least two digits, each with its own minus sign when
    // the total is negative (-65 s shows as -01:-05).
    static std::string timeText(float total);
    // Local wall-clock ticks of a UTC moment: the span between two of them is what the clock
    // on the wall moved, summer time included.
    static std::int64_t localWallTicks(std::int64_t utcTicks);

    void start() override;
    void update() override;
    void onApplicationQuit() override;

private:
    void registerSceneUnload();
    void grant(int boxes, const char* shown);
    void show(Handle<Text>& label, const std::string& text);

    // The total as this manager's scene-unload registration writes it. The registration owns
    // it, so it still writes the last total after this manager is gone.
    std::shared_ptr<float> savedTotal_;
};

}  // namespace hg
