/*
 * Captions the button and hides it at start when there is no replay. A tap saves the replay, then
 * changes the caption and disables the button.
 */
#include "screens/replay_save_button.hpp"

#include "platform/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/replay_seam.hpp"
#include "state/text_keys.hpp"

namespace hg {

const MessageTable& ReplaySaveButton::messages() const {
    static const MessageTable table = {
        {"OnClick", &ReplaySaveButton::OnClick},  // text: the button's name
    };
    return table;
}

void ReplaySaveButton::start() {
    screens::setCaption(caption.get(), textkey::saveReplay);
    if (!replayseam::available()) gameObject()->setActive(false);
}

void ReplaySaveButton::OnClick(const std::string& /*name*/) {
    // An empty result counts as not saved: caption and button stay as they were, so another tap
    // can try again.
    if (replayseam::save().empty()) return;
    screens::setCaption(caption.get(), textkey::saveReplayDone);
    if (Button* button = gameObject()->getComponent<Button>()) button->interactable = false;
}

}  // namespace hg
