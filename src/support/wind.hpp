#pragma once
#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace hg {

class Collider;
class GameObject;

// The gust "wind", an attack on the player's heroes started by the level scripts: it travels
// from (10, 2.5, 0) along its travel vector, rising as it goes, hurting every hero it meets,
// until it passes x = -15. A start while it is in flight is refused. Idle, it is out of view.
class Wind : public Cloneable<Wind, Behaviour> {
public:
    Vec3 startPos{10.0f, 2.5f, 0};    // where every flight begins; set again at start
    Vec3 tagertPos{-16.0f, 2.5f, 0};  // the travel vector
    bool canMove = false;             // in flight

    // Share of the travel vector covered per physics step: 2.5 units a second in x.
    static constexpr float kTravelPerStep = 0.05f / 16.0f;

    void startMove();
    // One object met: heroes (and anything else tagged "Player") take 120.
    void hitPlayer(GameObject& other);
    // Between -5 and a unit short of its start: a restart is refused there.
    bool inFlight() const;

    const MessageTable& messages() const override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace hg
