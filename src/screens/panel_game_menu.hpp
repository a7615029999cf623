#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;

// The pause menu of the battle, opened by the top bar with the game paused and its speed
// stored: resume at that speed, retry the level, back to the start menu, the level grid (over
// the paused battle) or the tutorial.
class PanelGameMenu : public Cloneable<PanelGameMenu, Behaviour> {
public:
    Handle<GameObject> btnResume, btnTitle, btnLevel, btnTutor,
        btnRetry;                   // scene settings: buttons
    Handle<GameObject> PanelTutor;  // scene setting: the tutorial
    Handle<GameObject> panelFade;   // scene setting: the fade panel

    void refreshView();
    void OnClick(const std::string& name);

    const MessageTable& messages() const override;
    void start() override;

private:
    void leaveThroughFade(int code);
    void openLevelGrid();
    void openTutorial();
    void hide();
};

}  // namespace hg
