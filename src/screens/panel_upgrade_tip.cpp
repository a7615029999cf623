#include "screens/panel_upgrade_tip.hpp"

#include "platform/game_object.hpp"
#include "screens/screen_helpers.hpp"
#include "state/scene_names.hpp"
#include "state/stored_progress.hpp"
#include "state/text_keys.hpp"

namespace hg {

const MessageTable& PanelUpGradeTip::messages() const {
    static const MessageTable table = {
        {msgname::Close, &PanelUpGradeTip::Close},
    };
    return table;
}

void PanelUpGradeTip::start() {
    screens::setCaption(myTxt.get(), textkey::purchaseTip);
    if (storedprogress::readUpgradeTipShown() == 1) gameObject()->setActive(false);
}

// Remembered in the store; it lasts once something saves the store (the upgrade buttons do).
void PanelUpGradeTip::Close() {
    gameObject()->setActive(false);
    storedprogress::writeUpgradeTipShown();
}

}  // namespace hg
