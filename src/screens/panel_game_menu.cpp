#include "screens/panel_game_menu.hpp"

#include "platform/game_object.hpp"
#include "platform/time.hpp"
#include "screens/panel_level.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {

const MessageTable& PanelGameMenu::messages() const {
    static const MessageTable table = {
        {msgname::OnClick, &PanelGameMenu::OnClick},  // text: the clicked button's name
    };
    return table;
}

void PanelGameMenu::start() { refreshView(); }

void PanelGameMenu::refreshView() {
    screens::setButtonCaption(btnResume.get(), textkey::btnResume);
    screens::setButtonCaption(btnRetry.get(), textkey::btnRestart);
    screens::setButtonCaption(btnTitle.get(), textkey::btnMainMenu);
    screens::setButtonCaption(btnTutor.get(), textkey::btnTutorial);
}

void PanelGameMenu::OnClick(const std::string& name) {
    if (name == "btnResume") {
        Time::setTimeScale(GameData::getInstance().timeScale);
    } else if (name == "btnRetry") {
        leaveThroughFade(screens::kStraightIntoLevel);
    } else if (name == "btnTitle") {
        leaveThroughFade(screens::kReloadToStartMenu);
        GameData::getInstance().cLevel = 0;
    } else if (name == "btnLevel") {
        openLevelGrid();
    } else if (name == "btnTutorial") {
        openTutorial();  // the game stays paused until the tutorial's play button
    }
    hide();
}

// A fresh battle record, the fade under way, and the speed back (1 after the reset) so that
// the fade, which runs on game time, can progress.
void PanelGameMenu::leaveThroughFade(int code) {
    GameData& data = GameData::getInstance();
    data.init();
    screens::returnThroughFade(code, panelFade.get());
    Time::setTimeScale(data.timeScale);
}

// The grid opens at once over the paused battle, which it leaves as it was: its close button
// brings this menu back, and a level chosen there starts through the fade.
void PanelGameMenu::openLevelGrid() {
    PanelLevel* grid = screens::levelGrid(panelFade.get());
    if (!grid) return;
    grid->returnTo = gameObject();
    grid->gameObject()->setActive(true);
}

void PanelGameMenu::openTutorial() {
    if (!PanelTutor) return;
    PanelTutor->setActive(true);
    PanelTutor->sendMessage(msgname::refresh);
}

void PanelGameMenu::hide() { gameObject()->setActive(false); }

}  // namespace hg
