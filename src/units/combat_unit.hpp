#pragma once
// What heroes and zombies share: the messages they answer and the hooks their kinds override,
// the timed routines a start message begins ("detect" and "playStartSFX"), the walk along the
// own x axis, the target query into the unit's own list, the hit on the current target and the
// burst into debris. The fields stay in HeroBase and EnemyBase, each in its own declared order.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class TagName;

// The damage one hit sends: a float value rounded to whole hit points.
int wholeHitPoints(float damage);

class CombatUnit : public Behaviour {
public:
    CombatUnit() = default;
    // A clone is a new unit: its candidate list starts empty, not with the original's entries.
    CombatUnit(const CombatUnit& other) : Behaviour(other) {}
    CombatUnit& operator=(const CombatUnit&) = delete;

    // "startMove", "hurt" (int amount) and "attack", the messages of every hero and zombie.
    const MessageTable& messages() const override;

    virtual void startMove() = 0;       // begin walking and fighting
    virtual void hurt(int amount) = 0;  // lose hit points; at 0 or less the unit dies
    void attackMessage() { attack(); }  // "attack" reaches the most derived attack

protected:
    virtual void initOther() {}    // the kind's numbers, set when the unit starts
    virtual void otherUpdate() {}  // the kind's extra work at the end of every physics step
    virtual void attack() = 0;     // one hit on the current target (the body animation's frame)

    // Starts the timed routine "detect": every `period` seconds of game time one detectPass().
    void startDetecting(double period);
    void stopDetecting();
    // Starts the timed routine "playStartSFX": 0.1 s later it plays the sound `sound` names at
    // that time. `sound` is a field of this unit, which the kind may set after the start message.
    void startStartSound(const std::string& sound);
    // Moves by `distance` along the own x axis (units are never rotated, so along x).
    void stepAlongOwnX(float distance);
    // The existing objects carrying `tag` whose colliders meet the sphere of `radius` around
    // the unit, once per collider, in query order. The list is this unit's own; its next query
    // replaces it.
    const std::vector<GameObject*>& candidatesAround(float radius, const TagName& tag);
    // One hit: "hurt" with `amount` to the target, then the sound `sound`. Without a target
    // nothing is sent and nothing plays.
    void hitTarget(const Handle<GameObject>& target, int amount, Receiver receiver,
                   const std::string& sound);
    // Clones the debris template `piecesName` at the unit's feet and bursts it ("explode").
    void burstInto(const char* piecesName);

    // What a detection pass reads: `size` bytes of the unit from `self` on, its object's
    // transform and the body's animator (which may be gone: it is only asked for, never read).
    void prefetchUnit(const void* self, std::size_t size, const void* animator) const;

private:
    virtual void detectPass() = 0;  // one target check of the kind's family
    Routine detect(double period);
    Routine playStartSFX(const std::string* sound);

    std::vector<GameObject*> candidates_;
};

}  // namespace hg
