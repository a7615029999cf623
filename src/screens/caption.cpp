#include "screens/caption.hpp"

#include "platform/game_object.hpp"
#include "platform/handle.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_manager.hpp"
#include "state/localization.hpp"

namespace hg {

Caption::Caption(const Caption& other) : Cloneable<Caption, Behaviour>(other), key(other.key) {}

void Caption::refresh() { screens::setButtonCaption(gameObject(), key); }

void Caption::onEnable() {
    GameManager::getInstance();  // selects the language on first use
    refresh();
    Localization* localization = Localization::Instance();
    if (!localization || subscription_ != 0) return;
    // The object may be gone by the time a change is announced: the handle reads empty then.
    ObjectHandle owner(gameObject());
    subscription_ = localization->addOnLocalize([owner] {
        if (!owner) return;
        if (Caption* caption = owner->getComponent<Caption>()) caption->refresh();
    });
}

void Caption::onDisable() {
    if (subscription_ == 0) return;
    if (Localization* localization = Localization::Instance())
        localization->removeOnLocalize(subscription_);
    subscription_ = 0;
}

}  // namespace hg
