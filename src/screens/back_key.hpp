#pragma once
#include "platform/behaviour.hpp"

namespace hg {

class GameObject;

// The back key (Escape, a phone's back button) in both scenes. It acts on the topmost open
// dialog as that dialog's own close, back or no button would: the pause menu resumes, the super
// support says no, the tutorial closes at once, the shop, the leaderboard, the quit question and
// the level grid close. With no dialog open it opens the pause menu in a battle and the quit
// question on the title. While the fade darkens or brightens the screen it does nothing.
class BackKey : public Cloneable<BackKey, Behaviour> {
public:
    // One press of the back key.
    void press();

    void update() override;

private:
    static bool fadeRuns();
    static GameObject* topmostDialog();
    static void actOn(GameObject& dialog);
    static void pressWithNoDialog();
};

}  // namespace hg
