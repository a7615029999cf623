#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Text;

// The battle scene's start menu: a new game (confirmed), continue at the highest unlocked
// level, the level grid, or back to the title scene. Skipped when the scene was loaded straight
// into a level.
class PanelStartMenu : public Cloneable<PanelStartMenu, Behaviour> {
public:
    Handle<GameObject> btnStart;        // new game, asks for confirmation
    Handle<GameObject> btnCon;          // continue ("btnContinue")
    Handle<GameObject> btnYes;          // confirms the new game
    Handle<GameObject> btnNo;           // takes the question back
    Handle<GameObject> btnChooseLevel;  // opens the level grid
    Handle<GameObject> btnTitleScreen;  // back to the title scene
    Handle<GameObject> panelFade;       // the fade panel
    Handle<GameObject> panelTutor;      // the tutorial; unbound until it exists
    Handle<GameObject> panelTip;        // the level tip; unbound until it exists
    Handle<Text> gameText;              // the confirmation question

    // Button handler; the button is told apart by its name.
    void OnClick(const std::string& name);
    // Leaves the menu and begins the battle of level cLevel.
    void continueLevel();

    const MessageTable& messages() const override;
    void start() override;

private:
    void setCaptions();
    void askForNewGame();
    void takeQuestionBack();
    void chooseLevel();
};

}  // namespace hg
