#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "state/game_data.hpp"

namespace hg {

class GameObject;
class Text;

// The hero upgrade screen on "PanelUpgrade": one hero page at a time, the crystal counter and,
// for the shown hero, three rows of level lights (health, damage, speed) with a plus button
// each. One crystal buys one level, up to 6; every step is written to the store at once. The
// header names the shown hero; the page buttons show only where there is a page to turn to,
// and a plus button that cannot buy (no crystal, or the stat at 6) cannot be tapped.
class PanelUpgrade : public Cloneable<PanelUpgrade, Behaviour> {
public:
    std::vector<Handle<GameObject>>
        profiles;                // the five hero pages in hero order, rebuilt on enable
    Handle<GameObject> coinTab;  // the crystal counter "coinTab"
    Handle<Text> txtCoin;        // first label on or under coinTab
    Handle<Text> btnOK;          // scene setting: caption of the continue button
    Handle<Text> btnTitle;       // scene setting: caption of the title button
    Handle<Text> btnFreeExp;     // scene setting, may be unbound: free-experience caption
    std::array<Handle<GameObject>, 3> clights;  // "lights" of the rows sel0..sel2
    int npages = 5;                             // number of hero pages
    std::array<std::string, 3> upTextEN{"Health", "Damage", "Speed"};  // keys of the stat names
    int cpage = 0;                       // shown page = hero number; kept while the panel exists
    Handle<GameObject> panelWatchVideo;  // scene setting: the free-experience offer
    Handle<Text> txtHeroName;            // scene setting, may be unbound: the page's header

    // The page object names, in hero order.
    static const std::array<const char*, 5>& pageNames();

    void initView();
    void refreshView();
    void hideAll();
    void pageLeft();
    void pageRight();
    void setLights();
    void setLight(const HeroState& levels);
    void plusLights(int no);
    static void processNum2String(const HeroState& nums, int heroNum);
    void OnPlusClick(GameObject& g);
    void OnOKClick();
    void OnNextClick();
    void OnTitle();
    void OnExpClick();
    void close();

    const MessageTable& messages() const override;
    void onEnable() override;

private:
    void onPlusClicked(const std::string& name);
    GameObject* lookUp(const std::string& name) const;
    void showPage(int page);
    void findRows();
    void setCaptions();
    void showPlainClose();
    void showCrystals();
    void showPageControls();
    void showPlusButtons();
};

}  // namespace hg
