#include "screens/panel_level_button.hpp"

#include <cstdlib>

#include "platform/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {
const char* const kLockedText =
    "\xE6\x9C\xAA\xE8\xA7\xA3\xE9\x94\x81\xEF\xBC\x81";  // 未解锁！, in every language
}  // namespace

const MessageTable& PanelLevelButton::messages() const {
    static const MessageTable table = {
        {msgname::OnClick, &PanelLevelButton::OnClick},  // text: the button's name
    };
    return table;
}

void PanelLevelButton::start() {
    TipsLevel = GameObject::find(objname::TipsLevel);
    LevelTips = screens::firstText(TipsLevel.get());
    LevelPanel = GameObject::find(objname::LevelPanel);
}

void PanelLevelButton::OnClick(const std::string& /*name*/) {
    GameData& data = GameData::getInstance();
    const Text* label = screens::firstText(gameObject());
    data.cLevel =
        label ? std::atoi(label->text.c_str()) : 0;  // every label is a number CreatLevel wrote
    data.init();
    if (data.cLevel >= data.totalLevel - 1) return;
    if (data.levelPassed >= data.cLevel) {
        chooseLevel();
        tell(" ");
    } else {
        tell(kLockedText);  // cLevel keeps the clicked number; nothing is stored
    }
}

void PanelLevelButton::chooseLevel() {
    screens::show(LevelPanel, false);
    screens::returnThroughFade(screens::kStraightIntoLevel, panelFade.get());
}

void PanelLevelButton::tell(const std::string& text) {
    if (LevelTips) LevelTips->text = text;
}

}  // namespace hg
