#pragma once
#include <string>

namespace hg {

class GameObject;
class Runtime;

// The built-in player. Once a frame it looks at the game record and at what the screen shows
// (which buttons are active and interactable, the deploy buttons' alpha and cool-down fill, the
// house bar's fill) and presses at most one real button through UiEvents::click: it pages
// through the tutorial and plays, resumes a paused battle from the pause menu, answers the super
// support panel (yes with a box, else no; never the video), opens a super box when the house is
// in danger, calls strikes when rage allows and deploys the best hero it can afford.
class Autoplay {
public:
    // The house bar's fill below which a super box is opened.
    static constexpr float kHouseDanger = 0.5f;

    // Plays in this runtime from the next tick on.
    void install(Runtime& runtime);
    // One decision; does nothing before install, while switched off or once the battle is over.
    void tick();

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Name of the last button pressed ("" before the first press), for logs and tests.
    const std::string& lastPress() const { return lastPress_; }

private:
    bool answerTutorial();
    bool answerPauseMenu();
    bool answerSupportPanel();
    bool openSuperBox();
    bool callStrike();
    bool deployHero();
    bool press(GameObject* button);
    bool pressIfReady(const std::string& name, int price, bool coins);

    Runtime* runtime_ = nullptr;
    bool enabled_ = true;
    std::string lastPress_;
};

}  // namespace hg
