/*
 * Builds the hourly gift's display and keeps its bar in step with the running total.
 * addOfflineTimeReward creates the pieces and binds them to the manager and the progress
 * component; from then on lateUpdate only reads the manager's totalTime.
 */
#include "services/time_reward_view.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "services/offline_time_manager.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {
// The gift's colours, apart from the ink-on-paper of the battle's clock.
const Color kPlate{0.45f, 0.29f, 0.68f, 0.92f};
const Color kTrack{0.18f, 0.11f, 0.28f, 0.85f};
const Color kFill{1.0f, 0.82f, 0.25f, 1.0f};
const Color kFigures{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void TimeRewardProgress::lateUpdate() {
    if (!manager || !fill) return;
    float share = manager->totalTime / OfflineTimeManager::kSecondsPerBox;
    // A total of 1800 s fills half the bar; the clamp keeps a negative total at 0 and one past the
    // hour at 1.
    fill->fillAmount = std::clamp(share, 0.0f, 1.0f);
}

GameObject* addOfflineTimeReward(Runtime& rt, GameObject* canvas, const Vec2& position) {
    GameObject* group = ui::group(rt, canvas, "OfflineTimeManager", {position, {190, 50}});
    // Four units larger than the plate each way, so 2 units show on every side as a rim.
    ui::image(rt, group, "plateEdge", {{0, 0}, {194, 54}}, "", ui::kInk)->raycastTarget = false;
    ui::image(rt, group, "plate", {{0, 0}, {190, 50}}, "", kPlate)->raycastTarget = false;
    ui::image(rt, group, "iconBox", {{-68, 0}, {40, 40}}, "icon_box");
    Text* total = ui::text(rt, group, "TextOfflineTime", {{0, -5}, {90, 30}}, "00:00", 24, kFigures,
                           Text::Align::Centre);
    ui::image(rt, group, "progressTrack", {{0, 15}, {84, 7}}, "", kTrack)->raycastTarget = false;
    // Shares the track's rectangle, so an amount of 0.5 covers 42 of its 84 units.
    Image* fill = ui::image(rt, group, "progressFill", {{0, 15}, {84, 7}}, "", kFill);
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    Text* reward = ui::text(rt, group, "TextOfflineReward", {{70, 0}, {44, 40}}, " ", 24, kFill,
                            Text::Align::Centre);
    auto* manager = group->addComponent<OfflineTimeManager>();
    manager->showtime = total;
    manager->RewardText = reward;
    auto* progress = group->addComponent<TimeRewardProgress>();
    progress->manager = manager;
    progress->fill = fill;
    return group;
}

}  // namespace hg
