#include "screens/back_key.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/ui_order.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/panel_fade.hpp"
#include "screens/screen_helpers.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

// A dialog by its object name and the buttons that close it or step back, in the order they are
// tried: the first one shown is pressed. `evenHidden`: the dialog's first button is pressed
// also while it is not shown (the tutorial closes at once, not only on its last page).
struct BackAction {
    const char* dialog;
    std::vector<const char*> buttons;
    bool evenHidden = false;
};

const std::vector<BackAction>& backActions() {
    static const std::vector<BackAction> actions = {
        {"PanelVideo", {"btnSkip"}},
        {"PanelLeaderboard", {"btnClose"}},
        {"PanelExit", {"btnNo"}},
        {"PanelBuy", {"btnOK"}},
        {"LevelPanel", {"btnClose"}},
        {"PanelWatchVideo", {"btnNo", "btnOK"}},
        {"PanelUpGradeTip", {"btnClose"}},
        {"PanelUpgrade", {"btnClose", "btnTitle"}},
        {"PanelConfirmSupport", {"btnNo"}},
        {"PanelTutorial", {"btnPlay"}, true},
        {"PanelGameMenu", {"btnResume"}},
        {"PanelStartMenu", {"btnNo", "btnTitleScreen"}},
        {"PanelGameOver", {}},  // no close of its own: its two buttons lead on
    };
    return actions;
}

const BackAction* actionFor(const GameObject& object) {
    for (const BackAction& action : backActions()) {
        if (object.name() == action.dialog) return &action;
    }
    return nullptr;
}

// Delivers a button's tap even while it is not shown, as its own handler receives it.
void pressHidden(GameObject& button) {
    Button* widget = button.getComponent<Button>();
    if (!widget) return;
    GameObject* target = widget->target ? widget->target.get() : &button;
    target->sendMessage(widget->message, button.name());
}

}  // namespace

void BackKey::update() {
    if (!Input::getKeyDown(Key::Escape)) return;
    UiEvents::KeyAction action(keyname::back);
    press();
}

void BackKey::press() {
    if (fadeRuns()) return;
    if (GameObject* dialog = topmostDialog())
        actOn(*dialog);
    else
        pressWithNoDialog();
}

bool BackKey::fadeRuns() {
    GameObject* fadeObject = GameObject::find("PanelFade");
    const PanelFade* fade = fadeObject ? fadeObject->getComponent<PanelFade>() : nullptr;
    return fade && (fade->isFadeIn || fade->isFadeOut || (fade->image && fade->image->enabled()));
}

// Later objects of the draw order lie on top: the last open dialog drawn is the topmost.
GameObject* BackKey::topmostDialog() {
    const std::vector<GameObject*> order = uiDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (actionFor(**it)) return *it;
    }
    return nullptr;
}

void BackKey::actOn(GameObject& dialog) {
    const BackAction* action = actionFor(dialog);
    for (const char* name : action->buttons) {
        GameObject* button = screens::findUnder(&dialog, name);
        if (button && button->activeInHierarchy() && UiEvents::click(*button)) return;
    }
    if (action->evenHidden && !action->buttons.empty()) {
        if (GameObject* button = screens::findUnder(&dialog, action->buttons.front()))
            pressHidden(*button);
    }
}

// The pause menu's button in a battle, the quit button on the title.
void BackKey::pressWithNoDialog() {
    const std::string& scene = Runtime::current().activeSceneName();
    const char* control = scene == "Game"       ? "btnGameMenu"
                          : scene == "MainMenu" ? "btnQuit"
                                                : nullptr;
    GameObject* button = control ? GameObject::find(control) : nullptr;
    if (button) UiEvents::click(*button);
}

}  // namespace hg
