#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Text;

// One level button of the grid: an unlocked level starts at once through the fade, a locked one
// only says so on the grid's tip line.
class PanelLevelButton : public Cloneable<PanelLevelButton, Behaviour> {
public:
    Handle<GameObject> TipsLevel;   // "TipsLevel", found at start
    Handle<Text> LevelTips;         // its label
    Handle<GameObject> LevelPanel;  // "LevelPanel", found at start
    Handle<GameObject> panelFade;   // scene setting: the fade panel
    Handle<GameObject> panelTip;    // scene setting: unused here

    void OnClick(const std::string& name);
    void chooseLevel();

    const MessageTable& messages() const override;
    void start() override;

private:
    void tell(const std::string& text);
};

}  // namespace hg
