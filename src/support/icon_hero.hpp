#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/message.hpp"

namespace hg {

class GameObject;
class Image;
class TestGenerator;
struct DeployButton;

// One deploy button of the battle screen; what it does comes from its object's name. It shows
// whether it is affordable (its image opaque or half transparent) and its cool-down (the mask
// "iconmask" whose fill runs from 1 down to 0). A press deploys only when the button is
// unlocked, cooled down, affordable and, for heroes, when the people limit leaves room.
class IconHero : public Cloneable<IconHero, Behaviour> {
public:
    Handle<GameObject> mask;          // the child "iconmask"
    Handle<Image> maskImage;          // its image; fill 1 = just used, 0 = ready
    bool clearMask = false;           // the mask runs down each physics step; set at start
    float cooltime = 1.0f;            // fill taken off per physics step
    Handle<Image> img;                // the button's own image; its alpha shows affordability
    Handle<GameObject> panelTip;      // scene setting: the tip panel
    Handle<GameObject> PanelTopBar;   // the object "PanelTopBar"
    Handle<TestGenerator> generator;  // the battle controller on "GameMain"
    Handle<GameObject> PanelConfirmSupport;  // scene setting: the super support panel

    // The press handler, bound to the button's click.
    void touchme();
    // True while people in use stay below the people limit; otherwise shows the limit tip.
    bool isHirable();

    const MessageTable& messages() const override;
    void start() override;
    void fixedUpdate() override;

private:
    // The table's entry for this button's name, looked up again only when the name changes.
    const DeployButton* entry() const;
    mutable const std::string* entryName_ = nullptr;  // the name text it was looked up for
    mutable const DeployButton* entry_ = nullptr;
    bool unlocked(const DeployButton& entry) const;
    bool ready() const;
    bool affordable(const DeployButton& entry) const;
    bool deployHero(const DeployButton& entry);
    void callSquad(const DeployButton& entry);
    void callTank(const DeployButton& entry);
    void callPlane(const DeployButton& entry);
    void openSuperSupport(const DeployButton& entry);
    void startCoolDown();
    void spendRage(const DeployButton& entry);
    void showTip(const std::string& message, const MessageArg& arg);
    void refreshTopBar();
};

}  // namespace hg
