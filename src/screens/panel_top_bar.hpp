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
// speed button and the music and effect switches. Enabling it starts a new battle record.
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
    Handle<GameObject> lock1, lock2, lock3, lock4, lock5, lock6;  // scene settings: deploy locks
    Handle<GameObject> locksupport;    // scene setting: lock over the super box button
    Handle<GameObject> panelGameMenu;  // scene setting: the pause menu

    void refreshView();
    void refreshTime();
    // The speed switch on `target`: always back to normal speed; only its look follows it.
    void upSpeed(GameObject& target);
    void OnClickMainMenu();
    void OnToggleMusic(Toggle& toggle);
    // Starts the battle clock "tick" when the battle begins (the battle controller's signal).
    void startClock();

    // "mm:ss" of a number of seconds; minutes take three digits from 100 on.
    static std::string clockText(int seconds);

    const MessageTable& messages() const override;
    void onEnable() override;
    void onDisable() override;

private:
    Routine tick();
    void findControls();
    void hideLocks(int level);
    GameObject* controlNamed(const std::string& name) const;
    void onSpeedClicked(const std::string& name);
    void onSwitchClicked(const std::string& name);
    void onMenuClicked(const std::string& name);

    bool clockStarted_ = false;  // the battle has begun: a later enabling restarts the clock
};

}  // namespace hg
