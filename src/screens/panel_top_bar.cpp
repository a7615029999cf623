#include "screens/panel_top_bar.hpp"

#include <cmath>
#include <cstdio>

#include "platform/game_object.hpp"
#include "platform/input.hpp"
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

// The speeds the key steps through, in order; after the last it starts over.
const float kKeySpeeds[] = {1.0f, 2.0f, 4.0f};
constexpr float kTapSpeed = 2.0f;
constexpr float kSpeedSlack = 1e-4f;  // a speed set from a decimal text counts as the speed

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
    showSpeed();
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
    GameObject* speed = bar ? bar->child(objname::ToggleSpeed) : nullptr;
    toggleSpeed = toggleOf(speed);
    textSpeed = firstLabelIn(speed);
    shownSpeed_ = -1;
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

float PanelTopBar::speedAfterTap(float speed) {
    return speed > 1.0f + kSpeedSlack ? 1.0f : kTapSpeed;
}

float PanelTopBar::speedAfterKey(float speed) {
    for (float next : kKeySpeeds) {
        if (next > speed + kSpeedSlack) return next;
    }
    return kKeySpeeds[0];
}

std::string PanelTopBar::speedText(float speed) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%g", static_cast<double>(speed));
    return std::string(digits) + "×";
}

// The tap has turned the switch already; its look is set again from the speed it chose.
void PanelTopBar::upSpeed(GameObject& target) {
    if (!toggleSpeed) {  // a switch placed elsewhere than in "mainbg"
        toggleSpeed = toggleOf(&target);
        textSpeed = firstLabelIn(&target);
    }
    gamepause::chooseSpeed(speedAfterTap(gamepause::chosenSpeed()));
    showSpeed();
}

void PanelTopBar::cycleSpeed() {
    gamepause::chooseSpeed(speedAfterKey(gamepause::chosenSpeed()));
    showSpeed();
}

// On above 1×, as a switch that is on: its icon ("Background") hidden, its check mark shown.
void PanelTopBar::showSpeed() {
    const float speed = gamepause::chosenSpeed();
    shownSpeed_ = speed;
    if (textSpeed) textSpeed->text = speedText(speed);
    Toggle* toggle = toggleSpeed.get();
    if (!toggle) return;
    const bool on = speed > 1.0f + kSpeedSlack;
    toggle->setIsOn(on, false);
    GameObject* background = toggle->gameObject()->child("Background");
    if (Image* image = background ? background->getComponent<Image>() : nullptr)
        image->setEnabled(!on);
}

void PanelTopBar::update() {
    if (Input::getKeyDown(Key::F)) {
        UiEvents::KeyAction action(keyname::speed);
        cycleSpeed();
    }
    if (gamepause::chosenSpeed() != shownSpeed_) showSpeed();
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
