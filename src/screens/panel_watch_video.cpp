#include "screens/panel_watch_video.hpp"

#include "platform/game_object.hpp"
#include "screens/screen_helpers.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {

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

// The offer grants nothing; a panel that could not be dismissed would cover the upgrade screen
// for good, so every button closes it.
void PanelWatchVideo::OnClick(const std::string& name) {
    if (name == "btnYes" || name == "btnNo" || name == "btnOK") gameObject()->setActive(false);
}

}  // namespace hg
