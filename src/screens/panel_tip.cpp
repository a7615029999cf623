#include "screens/panel_tip.hpp"

#include <string>

#include "platform/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {
// Half a step of slack: a hundred float steps of 0.01 land a hair above 0.
constexpr float kSlack = PanelTip::kFadePerFrame * 0.5f;
}  // namespace

const MessageTable& PanelTip::messages() const {
    static const MessageTable table = {
        {msgname::PeopleReachLimit, &PanelTip::PeopleReachLimit},
        {msgname::notUnlocked, &PanelTip::notUnlocked},  // int: the level that unlocks the button
        {msgname::showLevel, &PanelTip::showLevel},
        {"showCaption", &PanelTip::showCaption},  // text: the caption key of the message
        {"saveFailed", &PanelTip::saveFailed},    // text: the cause
    };
    return table;
}

void PanelTip::PeopleReachLimit() { showTip(Localization::Get(textkey::peopleLimit)); }

void PanelTip::notUnlocked(int level) {
    showTip(Localization::Get(textkey::willUnlock) + " " + std::to_string(level));
}

void PanelTip::showLevel() {
    showTip(Localization::Get(textkey::levelName(GameData::getInstance().cLevel)));
}

void PanelTip::showCaption(const std::string& key) { showTip(Localization::Get(key)); }

void PanelTip::saveFailed(const std::string& cause) {
    showTip(Localization::Get(textkey::saveFailed) + ": " + cause);
    holdFrames = kNoticeHoldFrames;
}

// A new message during a fade starts it over at full opacity.
void PanelTip::showTip(const std::string& text) {
    mytext = screens::firstText(gameObject());
    image = gameObject()->getComponent<Image>();
    if (mytext) mytext->text = text;
    setOpacity(1.0f);
    isFadeOut = true;
    holdFrames = 0;
}

void PanelTip::update() {
    if (!isFadeOut) return;
    if (holdFrames > 0) {
        --holdFrames;
        return;
    }
    const float opacity = (image ? image->color.a : 0.0f) - kFadePerFrame;
    setOpacity(opacity);
    if (opacity > kSlack) return;
    isFadeOut = false;
    gameObject()->setActive(false);
}

// The plate is white; the text fades with it but keeps its own colour, so that it stays
// readable on the plate.
void PanelTip::setOpacity(float opacity) {
    if (opacity < 0) opacity = 0;
    if (image) image->color = Color{1, 1, 1, opacity};
    if (mytext) mytext->color.a = opacity;
}

}  // namespace hg
