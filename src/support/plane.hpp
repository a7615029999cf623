#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace hg {

class GameObject;

// The bomber "plane": on "startMove" it flies over the house zone, dropping an air bomb every
// 25 physics steps, and turns at the first drop moment past x = -7 or behind its start. After
// its third turn it is back at its start; it keeps the direction it ended in. Between strikes
// it waits out of view, and the next strike sets off from where the last one ended.
class Plane : public Cloneable<Plane, Behaviour> {
public:
    Vec3 startPos;               // where every strike begins and ends; taken at start
    bool canmove = false;        // flying
    Handle<GameObject> airbomb;  // scene setting: the air bomb template
    float speed = 0.1f;          // along its own x per physics step; the sign is the direction
    int gap = 25;                // physics steps left until the next drop moment
    int nTime = 0;               // turns made in this strike

    // A second start during a strike only replays the sound.
    void startMove();

    const MessageTable& messages() const override;
    void start() override;
    void fixedUpdate() override;

private:
    bool mustTurn() const;
    void park();
    void turn();
    void faceFlight();
    void dropBomb();

    Vec3 restPos_;  // where the next strike sets off: the start, then where a strike ended
};

}  // namespace hg
