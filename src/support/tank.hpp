#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class Animator;
class Collider;
class GameObject;

// The tank "tank": on "startMove" it drives on the ground from the house to 3 short of the enemy
// base, shelling every zombie it touches; at its end point it parks out of sight at (-40, 0, 0) and
// deals the enemy base its one hit.
class Tank : public Cloneable<Tank, Behaviour> {
public:
    float speed = 0.004f;         // along its own x per physics step
    Handle<Animator> fireanim;    // the animator of the child "tanksmoke"
    Handle<GameObject> AttackFx;  // scene setting: the hit effect template
    bool canMove = false;         // driving
    float endPos = 1.0f;          // the x where the drive ends; set at each start

    void startMove();
    // One zombie touched: a random hit, a shell at its spot and the hit effect.
    void hitEnemy(GameObject& other);

    const MessageTable& messages() const override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;

private:
    void park();
};

// The tank's shell "tankfire": when it starts it deals 500 to every zombie within 0.5 of its
// spot; the tank removes it after 2 seconds. A clone of a started template, it starts afresh.
class TankFire : public Cloneable<TankFire, Behaviour> {
public:
    float damage = 500.0f;  // sent as a whole number of hit points

    void start() override;
};

}  // namespace hg
