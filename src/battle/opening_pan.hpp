#pragma once
#include "platform/behaviour.hpp"
#include "platform/camera.hpp"

namespace hg {

// Opens a battle by showing where the fight goes: once the waves have started, the camera glides
// from the house to the enemy base, rests there and glides back. A tap, a drag, a wheel turn or
// a key while it moves ends it at once, back at the house. It sits on the battle camera and
// counts real time while the game is not paused (it waits behind a pausing screen), so game
// time and the battle's outcome never depend on it.
class OpeningPan : public Cloneable<OpeningPan, Behaviour> {
public:
    enum class Phase { Waiting, Out, Rest, Back, Done };

    float outSeconds = 1.4f;   // house to base
    float restSeconds = 0.9f;  // at the base
    float backSeconds = 1.1f;  // base to house
    PanLimits limits;          // the player's pan limits: the pan goes as far as they allow

    Phase phase() const { return phase_; }
    // Ends the pan at once, the camera back where it started.
    void skip();

    void start() override;
    void update() override;

private:
    bool battleStarted() const;
    void advance(float seconds);  // moves the camera on by that much real time
    float baseViewX() const;      // the camera x that shows the enemy base
    void placeCamera(float x);

    Phase phase_ = Phase::Waiting;
    float homeX_ = 0;            // the camera's x at the house
    float phaseTime_ = 0;        // real seconds into the current phase
    long long actionsSeen_ = 0;  // the player's action count when the glide last looked
};

}  // namespace hg
