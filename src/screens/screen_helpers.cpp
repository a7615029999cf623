/*
 * Look-ups and small actions on panel objects that put up with missing ones: without the object,
 * label or fade panel a call returns nullptr or does nothing. Button captions combine firstText
 * with setCaption, and levelGrid falls back on findAny.
 */
#include "screens/screen_helpers.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/panel_fade.hpp"
#include "screens/panel_level.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"

namespace hg::screens {

Text* firstText(const GameObject* object) {
    return object ? object->getComponentInChildren<Text>(true) : nullptr;
}

void setCaption(Text* label, const std::string& key) {
    // The label keeps the text, not the key, so a later change of language needs another call.
    if (label) label->text = Localization::Get(key);
}

void setButtonCaption(const GameObject* button, const std::string& key) {
    setCaption(firstText(button), key);
}

GameObject* findUnder(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        // A child's whole subtree is searched before its next sibling, so with duplicate names a
        // deep match under the first child wins over the second child itself.
        if (GameObject* found = findUnder(root->childAt(i), name)) return found;
    }
    return nullptr;
}

GameObject* findAny(const std::string& name) {
    return Runtime::exists() ? Runtime::current().findIncludingInactive(name) : nullptr;
}

void show(const Handle<GameObject>& object, bool visible) {
    if (object) object->setActive(visible);
}

PanelLevel* levelGrid(GameObject* fade) {
    if (!fade) fade = findAny("PanelFade");
    const PanelFade* panel = fade ? fade->getComponent<PanelFade>() : nullptr;
    GameObject* grid = panel ? panel->LevelPanel.get() : nullptr;
    return grid ? grid->getComponent<PanelLevel>() : nullptr;
}

void returnThroughFade(int code, GameObject* fade) {
    if (!fade) fade = GameObject::find(objname::PanelFade);
    if (!fade) return;
    // Activated before the message goes out, so the panel is already active when it arrives.
    fade->setActive(true);
    fade->sendMessage(msgname::returnTitle, code);
}

}  // namespace hg::screens
