#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "services/ads_standin.hpp"

namespace hg {

class Text;

// The free-crystals offer opened from the upgrade screen. It shows one state at a time: while a
// video can be shown it asks (yes plays it, no closes); otherwise it says that none is available
// (OK closes). A video of its own placement watched to the end gives two crystals.
class PanelWatchVideo : public Cloneable<PanelWatchVideo, Behaviour>, public AdsListener {
public:
    Handle<Text> title;                 // the offer
    Handle<Text> notCachedTitle;        // what shows when no video is available
    Handle<Text> btnYes, btnNo, btnOK;  // button captions
    std::string myPlacementId = AdsStandin::kCrystalPlacement;  // the ad placement asked for

    void OnClick(const std::string& name);
    // Shows the state the ads service is in: the offer, or the notice.
    void refreshView();

    void onAdsReady(const std::string& placementId) override;
    void onAdsError(const std::string& message) override;
    void onAdsStart(const std::string& placementId) override;
    void onAdsFinish(const std::string& placementId, ShowResult result) override;

    const MessageTable& messages() const override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void watch();
    bool listening_ = false;
};

}  // namespace hg
