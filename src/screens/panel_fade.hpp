#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Image;

// The one way between scenes and menus: "returnTitle" with a return code fades the screen to
// black, resets the battle record and then loads a scene or opens the level grid.
//   -1  load "Game" in the background; its start menu shows
//    1  load "MainMenu" in the background
//    2  no load: open the level grid and fade back in
//    3  load "Game" at once, straight into level cLevel
//   any other code leaves the screen black.
class PanelFade : public Cloneable<PanelFade, Behaviour> {
public:
    static constexpr int kNoReturn = -100;
    static inline int returnType = kNoReturn;  // the last code asked for; survives scene loads

    Handle<Image> image;            // the full-screen black image of this object
    bool isFadeIn = false;          // darkening towards black
    bool isFadeOut = false;         // brightening back from black
    Handle<GameObject> LevelPanel;  // scene setting: the level grid
    Handle<GameObject> panelExit;   // scene setting: the exit confirmation

    void returnTitle(int cType);
    void fadeIn();   // starts the darkening
    void fadeOut();  // starts the brightening
    void init();
    void exit();  // opens the exit confirmation

    const MessageTable& messages() const override;
    void start() override;
    void fixedUpdate() override;

private:
    void setOpacity(float opacity);
    float opacity() const;
    void stepFadeOut();
    void stepFadeIn();
    void actOnReturnType();
};

}  // namespace hg
