#include "units/attack_detecetor.hpp"

#include "platform/game_object.hpp"
#include "state/scene_names.hpp"

namespace hg {

const MessageTable& attackDetecetor::messages() const {
    // Animation events arrive as messages to the animated object.
    static const MessageTable table = {{"attackTrigger", &attackDetecetor::attackTrigger}};
    return table;
}

void attackDetecetor::attackTrigger() {
    GameObject* self = gameObject();
    if (!self) return;
    // On the unit's child "body" the hit belongs to the unit itself; elsewhere to this object.
    if (self->name() != objname::body) {
        self->sendMessage(msgname::attack, {}, Receiver::Optional);
        return;
    }
    if (GameObject* unit = self->parent())
        unit->sendMessage(msgname::attack, {}, Receiver::Optional);
}

}  // namespace hg
