#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Image;

// The player's house: loses hit points to zombies and missiles, and when it falls it breaks
// into debris and reports the defeat to "GameMain".
class Basement : public Cloneable<Basement, Behaviour> {
public:
    Handle<Image> houseHp;                // fill image of the house bar ("househppbr")
    Handle<GameObject> houseHpContainer;  // the bar's container "househp"; hidden on the fall
    int originHP = 5000;                  // full hit points
    int hp = 0;                           // current hit points; originHP from start
    Handle<GameObject> DrapCreateHero;    // scene setting; unused
    int canWhite = 0;                     // hit-flash counter, 10 per accepted hit, -1 per step

    // A hit of `damage` points; ignored while the battle is locked. At 1 point or less the
    // house falls.
    void hurt(int damage);
    // Breaks the house apart: removes it, hides its bar and releases its debris.
    void explodeme();
    bool fallen() const { return fallen_; }

    const MessageTable& messages() const override;
    void start() override;
    void fixedUpdate() override;

private:
    static void releaseDebris(const GameObject& house);
    bool fallen_ = false;  // the house has fallen; it cannot fall twice
};

}  // namespace hg
