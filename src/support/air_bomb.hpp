#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace hg {

class GameObject;

// A bomb dropped by the bomber. It bursts where it meets the ground: 50 to every zombie within
// 0.5; no blast is shown over or behind the house, but the damage still applies. Each bomb is a
// clone of a started template, so it starts afresh.
class airBomb : public Cloneable<airBomb, Behaviour> {
public:
    Handle<GameObject> explode;  // scene setting: the explosion effect template
    float damage = 50.0f;        // sent as a whole number of hit points
    Vec3 basePos;                // the house position, taken at start

    void start() override;
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace hg
