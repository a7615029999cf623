#include "units/unit_sound.hpp"

#include "state/game_manager.hpp"

namespace hg {

void playUnitSfx(const std::string& name) {
    // Several kinds carry no hit sound (""), and there is no clip to look up for it.
    if (name.empty()) return;
    GameManager::getInstance().playSfx(name);
}

}  // namespace hg
