#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "state/ads_seam.hpp"

namespace hg {

class GameObject;
class Text;

// The super support confirmation, opened (with the game paused) by the "superBox" button. A box
// pays 2000 coins and 2000 rage at once; without a box it offers a rewarded video, and a video
// watched to the end earns one. It is also the game's listener of the ads service.
class PanelConfirmSupport : public Cloneable<PanelConfirmSupport, Behaviour>, public AdsListener {
public:
    static constexpr int kCoins = 2000;  // what one box pays
    static constexpr int kRage = 2000;

    Handle<Text> txt_title, txt_context;             // question and explanation
    Handle<Text> txt_btnYes, txt_btnNo, txt_btnBuy;  // button captions
    std::string myPlacementId = "rewardedVideo";     // the ad placement asked for
    Handle<GameObject> btnYes, btnBuy;  // children "btnYes" and "btnBuy", found at each refresh

    void refreshView();
    void OnClick(const std::string& name);
    void ShowRewardedVideo();

    void onAdsReady(const std::string& placementId) override;
    void onAdsError(const std::string& message) override;
    void onAdsStart(const std::string& placementId) override;
    void onAdsFinish(const std::string& placementId, ShowResult result) override;

    const MessageTable& messages() const override;
    void start() override;
    void onDestroy() override;

private:
    void useBox();
    void grantBox();
    static void resume();
};

}  // namespace hg
