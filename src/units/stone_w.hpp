#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

// The thrown stone: bursts on the ground, hurting every hero (or the house) within 0.5 of it.
class stone_W : public Cloneable<stone_W, Behaviour> {
public:
    Handle<GameObject> explode;  // the impact effect, the scene object "dust"

    void start() override;
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace hg
