#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Text;
class Toggle;

// The title menu of "MainMenu": start (the level grid), the shop, the leaderboard, leaving the
// game (after a confirmation) and the music and sound-effect switches.
class PanelMain : public Cloneable<PanelMain, Behaviour> {
public:
    Handle<Text> btnStart, btnMore, btnReview;  // scene settings: button captions
    Handle<Toggle> toggleMusic, toggleSFX;      // scene settings: the switches
    Handle<GameObject> panelShop;               // scene setting: the shop
    Handle<GameObject> panelFade;               // "PanelFade", found at start

    void OnClick(const std::string& name);
    void OnToggle(const std::string& name);

    const MessageTable& messages() const override;
    void start() override;

private:
    void askToQuit();
    bool toggleState(const std::string& name, const Handle<Toggle>& bound) const;
};

}  // namespace hg
