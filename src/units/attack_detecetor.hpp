#pragma once
#include "platform/behaviour.hpp"

namespace hg {

// Bridge from a unit's body animation to the unit: the attack clip's hit frame calls
// attackTrigger, which hands the unit its "attack". Heroes and zombies share it.
class attackDetecetor : public Cloneable<attackDetecetor, Behaviour> {
public:
    // Called by the animation event at the hit frame.
    void attackTrigger();

    const MessageTable& messages() const override;
};

}  // namespace hg
