#include "services/time_reward_view.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "services/offline_time_manager.hpp"
#include "ui/ui_kit.hpp"

namespace hg {

GameObject* addOfflineTimeReward(Runtime& rt, GameObject* canvas, const Vec2& position) {
    GameObject* group = ui::group(rt, canvas, "OfflineTimeManager", {position, {260, 48}});
    ui::image(rt, group, "iconTime", {{-110, 0}, {40, 40}}, "icon_time");
    Text* total = ui::text(rt, group, "TextOfflineTime", {{-35, 0}, {100, 40}}, "00:00", 26,
                           ui::kInk, Text::Align::Left);
    ui::image(rt, group, "iconBox", {{45, 0}, {40, 40}}, "icon_box");
    Text* reward = ui::text(rt, group, "TextOfflineReward", {{100, 0}, {60, 40}}, " ", 26, ui::kInk,
                            Text::Align::Left);
    auto* manager = group->addComponent<OfflineTimeManager>();
    manager->showtime = total;
    manager->RewardText = reward;
    return group;
}

}  // namespace hg
