#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

// The thrown bomb: bursts on the ground, hurting every zombie within 0.5 of it.
class grenade : public Cloneable<grenade, Behaviour> {
public:
    Handle<GameObject> explode;  // the explosion effect, the scene object "explode"
    float damage = 50.0f;        // hit points removed from each zombie in the blast

    void start() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    // The damage before the upgrade bonus, so that a clone of a started template adds the
    // bonus to the original value once, not on top of the template's.
    float baseDamage_ = 0.0f;
    bool baseKnown_ = false;
};

}  // namespace hg
