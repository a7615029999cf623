#include "screens/tip_button.hpp"

#include "platform/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"

namespace hg {

const MessageTable& TipButton::messages() const {
    static const MessageTable table = {
        {"OnClick", &TipButton::OnClick},  // text: the tapped object's name
    };
    return table;
}

void TipButton::OnClick(const std::string& /*name*/) {
    GameObject* tip = screens::findAny("PanelTip");
    if (!tip) return;
    tip->setActive(true);
    tip->sendMessage("showCaption", key);
}

void TipButton::addTo(GameObject* picture, const std::string& key) {
    if (!picture) return;
    picture->addComponent<TipButton>()->key = key;
    picture->addComponent<Button>();  // without a target it reports to its own object
}

}  // namespace hg
