#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Text;
class Toggle;

// The battle's head-up display on "PanelTopBar": coins, people in use against the limit, rage,
// battle time and super boxes; the deploy locks the level has opened; the game-menu button, the
// speed button and the music and effect switches. Enabling it starts a new battle record. The
// speed button and the key F choose the game speed (1×, 2×, 4×); the button always shows the
// speed chosen, on above 1×.
class PanelTopBar : public Cloneable<PanelTopBar, Behaviour> {
public:
    Handle<Text> textCoin;       // "mainbg/TextCoin"
    Handle<Text> textPeople;     // "mainbg/TextPeople"
    Handle<Text> textRage;       // "mainbg/TextRage"
    Handle<Text> textTime;       // "mainbg/TextTime"
    Handle<Text> textNsuperbox;  // first label inside "superBox"
    Handle<Text> textMenu;       // first label inside "mainbg/btnGameMenu"
    Handle<GameObject> mainBG;   // child "mainbg"
    Handle<Toggle> toggleMusic;  // "mainbg/ToggleMusic"
    Handle<Toggle> toggleSFX;    // "mainbg/ToggleSfx"
    Handle<Toggle> toggleSpeed;  // "mainbg/ToggleSpeed"
    Handle<Text> textSpeed;      // first label inside "mainbg/ToggleSpeed": "1×", "2×", "4×"
    Handle<GameObject> lock1, lock2, lock3, lock4, lock5, lock6;  // scene settings: deploy locks
    Handle<GameObject> locksupport;    // scene setting: lock over the super box button
    Handle<GameObject> panelGameMenu;  // scene setting: the pause menu

    void refreshView();
    void refreshTime();
    // The speed switch on `target`: from normal speed (or slower) to double speed, from any
    // faster speed back to normal. During a pause only the speed to return to changes.
    void upSpeed(GameObject& target);
    // The speed key: 1×, 2×, 4×, then 1× again; during a pause, the speed to return to.
    void cycleSpeed();
    // The speed switch as the chosen speed says: on above 1×, its label that speed.
    void showSpeed();
    void OnClickMainMenu();
    void OnToggleMusic(Toggle& toggle);
    // Starts the battle clock "tick" when the battle begins (the battle controller's signal).
    void startClock();

    // "mm:ss" of a number of seconds; minutes take three digits from 100 on.
    static std::string clockText(int seconds);
    // The speed a tap of the switch, or a press of the key, leads to from `speed`.
    static float speedAfterTap(float speed);
    static float speedAfterKey(float speed);
    // "1×", "2×", "0.5×".
    static std::string speedText(float speed);

    const MessageTable& messages() const override;
    void onEnable() override;
    void onDisable() override;
    void update() override;  // the speed key; the switch follows the speed however it changed

private:
    Routine tick();
    void findControls();
    void hideLocks(int level);
    GameObject* controlNamed(const std::string& name) const;
    void onSpeedClicked(const std::string& name);
    void onSwitchClicked(const std::string& name);
    void onMenuClicked(const std::string& name);

    bool clockStarted_ = false;  // the battle has begun: a later enabling restarts the clock
    float shownSpeed_ = -1;      // the speed the switch shows; -1 before it shows any
};

}  // namespace hg
