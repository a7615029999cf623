#include "screens/caption.hpp"

#include "screens/screen_helpers.hpp"
#include "state/game_manager.hpp"

namespace hg {

void Caption::start() {
    GameManager::getInstance();  // selects the language on first use
    screens::setButtonCaption(gameObject(), key);
}

}  // namespace hg
