#pragma once
#include <string>

#include "platform/handle.hpp"

// Small look-ups the panels share: captions, labels, showing and hiding, and the fade panel.
namespace hg {

class GameObject;
class PanelLevel;
class Text;

namespace screens {

// The first text label on or under an object, inactive ones included; nullptr when none.
Text* firstText(const GameObject* object);
// Sets a label to the text of a caption key; nothing without a label.
void setCaption(Text* label, const std::string& key);
// Sets the first label on or under a button to the text of a caption key.
void setButtonCaption(const GameObject* button, const std::string& key);
// The object of that name in the subtree of `root` (root included), active or not, depth first.
GameObject* findUnder(GameObject* root, const std::string& name);
// The object of that name in the loaded scenes, active or not, in scene order.
GameObject* findAny(const std::string& name);
void show(const Handle<GameObject>& object, bool visible);
// The level grid the fade panel opens (the given one, else "PanelFade"); nullptr when none.
PanelLevel* levelGrid(GameObject* fade = nullptr);
// Activates "PanelFade" (or the given one) and sends it "returnTitle" with the code.
void returnThroughFade(int code, GameObject* fade = nullptr);

// The return codes of the fade panel.
inline constexpr int kReloadToStartMenu = -1;
inline constexpr int kOpenLevelGrid = 2;
inline constexpr int kStraightIntoLevel = 3;

}  // namespace screens
}  // namespace hg
