#include "screens/panel_main.hpp"

#include "platform/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/panel_fade.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/stored_progress.hpp"
#include "state/text_keys.hpp"

namespace hg {

const MessageTable& PanelMain::messages() const {
    static const MessageTable table = {
        {msgname::OnClick, &PanelMain::OnClick},    // text: the clicked button's name
        {msgname::OnToggle, &PanelMain::OnToggle},  // text: the switched toggle's name
    };
    return table;
}

void PanelMain::start() {
    GameManager& manager = GameManager::getInstance();
    setCaptions();
    panelFade = GameObject::find(objname::PanelFade);
    const GameData& data = GameData::getInstance();
    // Showing the stored state is no change of it: nothing is reported or written.
    if (toggleMusic) toggleMusic->setIsOn(data.isSoundOn == 1, false);
    if (toggleSFX) toggleSFX->setIsOn(data.isSfxOn == 1, false);
    manager.hideBanner(true);
}

void PanelMain::setCaptions() {
    screens::setCaption(btnStart.get(), textkey::btnStart);
    screens::setCaption(btnMore.get(), textkey::btnMore);
    screens::setCaption(btnReview.get(), textkey::btnReview);
    screens::setCaption(btnLanguage.get(), textkey::languageName);
}

// The scene's own captions follow the change as it is announced; this menu's are set here.
void PanelMain::nextLanguage() {
    Localization* localization = Localization::Instance();
    if (!localization || localization->languages.empty()) return;
    const int count = static_cast<int>(localization->languages.size());
    const int next = (localization->CurrentLanguage() + 1) % count;
    localization->SetLanguage(next);
    setCaptions();
    storedprogress::writeLanguage(next);
    storedprogress::save();
}

void PanelMain::OnClick(const std::string& name) {
    if (name == "btnStart") {
        screens::returnThroughFade(screens::kOpenLevelGrid, panelFade.get());
    } else if (name == "btnShop") {
        screens::show(panelShop, true);
    } else if (name == "btnGC") {
        GameManager::getInstance().ShowLeaderboard();
    } else if (name == "btnQuit") {
        askToQuit();
    } else if (name == "btnLanguage") {
        nextLanguage();
    }
    // "btnMore" and "btnReview" lead nowhere.
}

void PanelMain::askToQuit() {
    PanelFade* fade = panelFade ? panelFade->getComponent<PanelFade>() : nullptr;
    if (fade) fade->exit();
}

// The switch's state: the toggle that reported the change, else the bound one.
bool PanelMain::toggleState(const std::string& name, const Handle<Toggle>& bound) const {
    GameObject* reported = UiEvents::clickedObject();
    Toggle* toggle =
        reported && reported->name() == name ? reported->getComponent<Toggle>() : bound.get();
    return toggle && toggle->isOn;
}

void PanelMain::OnToggle(const std::string& name) {
    GameData& data = GameData::getInstance();
    GameManager& manager = GameManager::getInstance();
    if (name == objname::ToggleMusic) {
        const bool muted = toggleState(name, toggleMusic);
        data.isSoundOn = muted ? 1 : 0;
        if (muted)
            manager.stopBGMusic();
        else
            manager.playMusic("bgsound", false);
        storedprogress::writeSound();
        storedprogress::requestSave();  // a switch is kept even if the game ends right after
    } else if (name == objname::ToggleSfx) {
        const bool muted = toggleState(name, toggleSFX);
        data.isSfxOn = muted ? 1 : 0;
        if (muted) manager.stopAllSFX();
        storedprogress::writeSfx();
        storedprogress::requestSave();
    }
}

}  // namespace hg
