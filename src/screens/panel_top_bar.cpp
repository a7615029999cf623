#include "screens/panel_top_bar.hpp"

#include "platform/game_object.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/game_pause.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/stored_progress.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlack{0, 0, 0, 1};

Text* labelOf(GameObject* object) { return object ? object->getComponent<Text>() : nullptr; }
Text* firstLabelIn(GameObject* object) {
    return object ? object->getComponentInChildren<Text>(true) : nullptr;
}
Toggle* toggleOf(GameObject* object) { return object ? object->getComponent<Toggle>() : nullptr; }

void hide(const Handle<GameObject>& object) {
    if (object) object->setActive(false);
}

std::string twoDigits(int value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

}  // namespace

const MessageTable& PanelTopBar::messages() const {
    static const MessageTable table = {
        {msgname::refreshView, &PanelTopBar::refreshView},
        {msgname::startClock, &PanelTopBar::startClock},
        {msgname::upSpeed, &PanelTopBar::onSpeedClicked},         // text: the speed switch's name
        {msgname::OnToggleMusic, &PanelTopBar::onSwitchClicked},  // text: the switch's name
        {msgname::OnClickMainMenu, &PanelTopBar::onMenuClicked},  // text: the button's name
    };
    return table;
}

void PanelTopBar::onEnable() {
    GameManager::getInstance();
    GameData& data = GameData::getInstance();
    data.init();  // every battle starts from a fresh record
    findControls();
    refreshView();
    refreshTime();
    if (textMenu) textMenu->text = Localization::Get(textkey::menu);
    // The clock waits for the battle to begin (startClock): a start menu costs no time.
    if (clockStarted_) startRoutine("tick", tick());
    // Showing the stored settings is no change of them: the switches stay silent.
    if (toggleMusic) toggleMusic->setIsOn(data.isSoundOn == 1, false);
    if (toggleSFX) toggleSFX->setIsOn(data.isSfxOn == 1, false);
}

void PanelTopBar::onDisable() { stopRoutine("tick"); }

void PanelTopBar::startClock() {
    clockStarted_ = true;
    if (!isRoutineRunning("tick")) startRoutine("tick", tick());
}

void PanelTopBar::findControls() {
    mainBG = gameObject()->child(objname::mainbg);
    GameObject* bar = mainBG.get();
    textCoin = labelOf(bar ? bar->child(objname::TextCoin) : nullptr);
    textPeople = labelOf(bar ? bar->child(objname::TextPeople) : nullptr);
    textRage = labelOf(bar ? bar->child(objname::TextRage) : nullptr);
    textTime = labelOf(bar ? bar->child(objname::TextTime) : nullptr);
    textNsuperbox = firstLabelIn(GameObject::find(objname::superBox));
    textMenu = firstLabelIn(bar ? bar->child(objname::btnGameMenu) : nullptr);
    toggleMusic = toggleOf(bar ? bar->child(objname::ToggleMusic) : nullptr);
    toggleSFX = toggleOf(bar ? bar->child(objname::ToggleSfx) : nullptr);
}

void PanelTopBar::hideLocks(int level) {
    // The levels at which "h3", "s1" and the super box, then "h4" and "s2", then "h5" and "s3"
    // open. Locks are only ever hidden here.
    if (level > 0) {
        hide(lock1);
        hide(lock4);
        hide(locksupport);
    }
    if (level > 1) {
        hide(lock2);
        hide(lock5);
    }
    if (level > 2) {
        hide(lock3);
        hide(lock6);
    }
}

void PanelTopBar::refreshView() {
    const GameData& data = GameData::getInstance();
    hideLocks(data.cLevel);
    if (textCoin) textCoin->text = std::to_string(data.coin);
    if (textPeople) {
        textPeople->text = std::to_string(data.nPeople) + "/" + std::to_string(data.people);
        textPeople->color = data.nPeople > data.people ? kRed : kBlack;
    }
    if (textRage) textRage->text = std::to_string(data.rage);
    if (textNsuperbox) textNsuperbox->text = "x" + std::to_string(data.nSuperBox);
}

std::string PanelTopBar::clockText(int seconds) {
    int minutes = seconds / 60;
    return twoDigits(minutes) + ":" + twoDigits(seconds - 60 * minutes);
}

void PanelTopBar::refreshTime() {
    if (textTime) textTime->text = clockText(GameData::getInstance().timeelaspe);
}

Routine PanelTopBar::tick() {
    for (;;) {
        co_await wait(1.0);
        GameData& data = GameData::getInstance();
        if (data.isPause) continue;
        ++data.timeelaspe;
        refreshTime();
    }
}

GameObject* PanelTopBar::controlNamed(const std::string& name) const {
    GameObject* clicked = UiEvents::clickedObject();
    if (clicked && clicked->name() == name) return clicked;
    return mainBG ? mainBG->child(name) : nullptr;
}

void PanelTopBar::onSpeedClicked(const std::string& name) {
    if (GameObject* target = controlNamed(name)) upSpeed(*target);
}

void PanelTopBar::onSwitchClicked(const std::string& name) {
    GameObject* target = controlNamed(name);
    if (Toggle* toggle = toggleOf(target)) OnToggleMusic(*toggle);
}

void PanelTopBar::onMenuClicked(const std::string& /*name*/) { OnClickMainMenu(); }

void PanelTopBar::upSpeed(GameObject& target) {
    Toggle* toggle = toggleOf(&target);
    bool on = toggle && toggle->isOn;
    Time::setTimeScale(1.0f);
    GameData::getInstance().timeScale = 1.0f;
    GameObject* background = target.child("Background");
    Image* image = background ? background->getComponent<Image>() : nullptr;
    if (image) image->setEnabled(!on);
}

// Opened while the game is paused already, the menu keeps the speed kept before, never 0.
void PanelTopBar::OnClickMainMenu() {
    if (panelGameMenu) panelGameMenu->setActive(true);
    gamepause::pauseKeepingSpeed();
}

void PanelTopBar::OnToggleMusic(Toggle& toggle) {
    GameData& data = GameData::getInstance();
    GameManager& manager = GameManager::getInstance();
    const std::string& name = toggle.gameObject()->name();
    if (name == objname::ToggleMusic) {
        data.isSoundOn = toggle.isOn ? 1 : 0;
        if (toggle.isOn)
            manager.stopBGMusic();
        else
            manager.playMusic("bgmusic", false);
        storedprogress::writeSound();
        storedprogress::requestSave();  // a switch is kept even if the game ends right after
    } else if (name == objname::ToggleSfx) {
        data.isSfxOn = toggle.isOn ? 1 : 0;
        if (toggle.isOn) manager.stopAllSFX();
        storedprogress::writeSfx();
        storedprogress::requestSave();
    }
}

}  // namespace hg
