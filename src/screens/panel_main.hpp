#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Text;
class Toggle;

// The title menu of "MainMenu": start (the level grid), the shop, the leaderboard, leaving the
// game (after a confirmation), the language and the music and sound-effect switches. The
// language button shows the current language by its own name; a tap moves on to the next of
// the seven, changes every caption on screen at once and stores the choice.
class PanelMain : public Cloneable<PanelMain, Behaviour> {
public:
    Handle<Text> btnStart, btnMore, btnReview;  // scene settings: button captions
    Handle<Text> btnLanguage;                   // scene setting: the language button's caption
    Handle<Toggle> toggleMusic, toggleSFX;      // scene settings: the switches
    Handle<GameObject> panelShop;               // scene setting: the shop
    Handle<GameObject> panelFade;               // "PanelFade", found at start

    void OnClick(const std::string& name);
    void OnToggle(const std::string& name);

    const MessageTable& messages() const override;
    void start() override;

private:
    void setCaptions();
    void nextLanguage();
    void askToQuit();
    bool toggleState(const std::string& name, const Handle<Toggle>& bound) const;
};

}  // namespace hg
