#include "screens/panel_level_button.hpp"

#include <cstdlib>

#include "platform/game_object.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {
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
    if (data.cLevel < 0 || data.cLevel >= data.totalLevel) return;  // a level without tables
    if (data.levelPassed >= data.cLevel) {
        chooseLevel();
        tell(" ");
    } else {
        tell(Localization::Get(
            textkey::levelLocked));  // cLevel keeps the clicked number; nothing is stored
    }
}

// The grid may lie over a paused battle: the fade runs on game time, at the speed kept (1 after
// the record's reset).
void PanelLevelButton::chooseLevel() {
    screens::show(LevelPanel, false);
    screens::returnThroughFade(screens::kStraightIntoLevel, panelFade.get());
    Time::setTimeScale(GameData::getInstance().timeScale);
}

void PanelLevelButton::tell(const std::string& text) {
    if (LevelTips) LevelTips->text = text;
}

}  // namespace hg
