#include "battle/basement.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"
#include "units/unit_physics.hpp"

namespace hg {
namespace {
constexpr int kHitFlashSteps = 10;
}  // namespace

const MessageTable& Basement::messages() const {
    static const MessageTable table = {
        {msgname::hurt, &Basement::hurt},  // int: hit points
    };
    return table;
}

void Basement::start() {
    hp = originHP;
    houseHpContainer = GameObject::find(objname::househp);
    GameObject* bar = GameObject::find(objname::househppbr);
    houseHp = bar ? bar->getComponent<Image>() : nullptr;
    GameObject* caption = houseHpContainer ? houseHpContainer->child("Text") : nullptr;
    Text* label = caption ? caption->getComponent<Text>() : nullptr;
    if (label) label->text = Localization::Get(textkey::Base);
}

void Basement::fixedUpdate() {
    if (canWhite > 0) --canWhite;
}

void Basement::hurt(int damage) {
    if (damage == 0 || GameData::getInstance().isLock) return;
    // Two hits can land in the frame of the fall, before the house is removed.
    if (fallen_) return;
    hp -= damage;
    if (houseHp) houseHp->fillAmount = static_cast<float>(hp) / static_cast<float>(originHP);
    canWhite = kHitFlashSteps;
    if (hp > 1) return;  // one hit point left already counts as fallen
    fallen_ = true;
    setKinematic(gameObject(), false);
    explodeme();
    GameObject* controller = GameObject::find(objname::GameMain);
    if (controller) controller->sendMessage(msgname::gameFailed);
}

void Basement::explodeme() {
    Time::setTimeScale(1.0f);
    Runtime::current().destroy(gameObject());
    GameManager::getInstance().playSfx("explosion");
    if (houseHpContainer) houseHpContainer->setActive(false);
    releaseDebris(*gameObject());
}

void Basement::releaseDebris(const GameObject& house) {
    GameObject* debris = GameObject::find(objname::housedestroy);
    if (!debris) return;
    debris->transform.setPosition(house.transform.position());
    debris->setParent(nullptr, true);  // stays when the house is removed
    // The debris behaviour waits disabled on the debris object until the house falls.
    for (Behaviour* behaviour : debris->getComponents<Behaviour>()) behaviour->setEnabled(true);
}

}  // namespace hg
