#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace hg {

class GameObject;
class Image;
class Text;

// The level grid: one button per level, numbered 0 to totalLevel - 1; those beyond the highest
// unlocked level show a lock, those below it a mark of the win. Built once, when the grid first
// starts. Its
// close button "btnClose" goes back to what was there before it opened.
class PanelLevel : public Cloneable<PanelLevel, Behaviour> {
public:
    Handle<GameObject> levelButton;  // scene setting: the button template (inactive)
    int getlevel = 0;                // copy of levelPassed
    int getlevelCount = 0;           // copy of totalLevel
    Handle<GameObject> cbutton;      // the last button made
    Handle<Text> leveltxt;           // its label
    Handle<Image> levelimage;        // its image
    int columns = 11;                // scene setting: buttons per row
    Vec2 cellSize{96, 76};           // scene setting: spacing of the buttons
    Vec2 firstCell{-480, -150};      // scene setting: centre of button 0, relative to the grid
    Handle<GameObject> returnTo;     // the menu that opened the grid and shows again on close

    void CreatLevel();
    // Hides the grid, clears its tip line and shows the menu that opened it, if any.
    void close();
    void OnClick(const std::string& name);

    const MessageTable& messages() const override;
    void start() override;

private:
    void placeButton(GameObject& button, int n) const;
    void showProgress(GameObject& button, int n) const;
};

}  // namespace hg
