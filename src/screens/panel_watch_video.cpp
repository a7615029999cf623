#include "screens/panel_watch_video.hpp"

#include "platform/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_manager.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {

constexpr int kCrystalReward = 2;  // what didCompleteRewardedVideo pays

// A label's object, or the button a caption label sits on.
void showLabel(const Handle<Text>& label, bool shown) {
    if (label) label->gameObject()->setActive(shown);
}
void showButtonOf(const Handle<Text>& caption, bool shown) {
    GameObject* button = caption ? caption->gameObject()->parent() : nullptr;
    if (button) button->setActive(shown);
}

}  // namespace

const MessageTable& PanelWatchVideo::messages() const {
    static const MessageTable table = {
        {msgname::OnClick, &PanelWatchVideo::OnClick},  // text: "btnYes", "btnNo" or "btnOK"
    };
    return table;
}

void PanelWatchVideo::start() {
    screens::setCaption(title.get(), textkey::videoRewardTip);
    screens::setCaption(btnYes.get(), textkey::btnYes);
    screens::setCaption(btnNo.get(), textkey::btnNo);
    screens::setCaption(btnOK.get(), textkey::btnOK);
    screens::setCaption(notCachedTitle.get(), textkey::adsNotReady);
}

// Each opening asks the service again; a video that becomes ready later turns the notice into the
// offer while the panel is open.
void PanelWatchVideo::onEnable() {
    adsService().initialize(adsSettings().gameId, false);
    if (!listening_) adsService().addListener(this);
    listening_ = true;
    refreshView();
}

void PanelWatchVideo::onDestroy() {
    if (listening_) adsService().removeListener(this);
    listening_ = false;
}

void PanelWatchVideo::refreshView() {
    const bool ready = adsService().isReady(myPlacementId);
    showLabel(title, ready);
    showButtonOf(btnYes, ready);
    showButtonOf(btnNo, ready);
    showLabel(notCachedTitle, !ready);
    showButtonOf(btnOK, !ready);
}

void PanelWatchVideo::OnClick(const std::string& name) {
    if (name == "btnYes")
        watch();
    else if (name == "btnNo" || name == "btnOK")
        gameObject()->setActive(false);
}

// The offer closes while the video plays; a video gone meanwhile leaves the notice.
void PanelWatchVideo::watch() {
    if (!adsService().isReady(myPlacementId)) {
        refreshView();
        return;
    }
    gameObject()->setActive(false);
    adsService().show(myPlacementId);
}

void PanelWatchVideo::onAdsReady(const std::string& /*placementId*/) {
    if (gameObject()->activeInHierarchy()) refreshView();
}
void PanelWatchVideo::onAdsError(const std::string& /*message*/) {}
void PanelWatchVideo::onAdsStart(const std::string& /*placementId*/) {}

// Only its own video pays, and only when watched to the end (the panel may be hidden by then).
void PanelWatchVideo::onAdsFinish(const std::string& placementId, ShowResult result) {
    if (placementId != myPlacementId || result != ShowResult::Finished) return;
    GameManager::getInstance().didCompleteRewardedVideo(kCrystalReward);
}

}  // namespace hg
