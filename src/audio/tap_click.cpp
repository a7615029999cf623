/*
 * Plays kClip through the game manager on taps; uninstall puts an empty listener in its place.
 */
#include "audio/tap_click.hpp"

#include "platform/ui/widgets.hpp"
#include "state/game_manager.hpp"

namespace hg::tapclick {

void install() {
    UiEvents::setTapListener([](GameObject&) { GameManager::getInstance().playSfx(kClip); });
}

void uninstall() { UiEvents::setTapListener({}); }

}  // namespace hg::tapclick
