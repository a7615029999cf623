#pragma once
#include <string>

#include "platform/handle.hpp"
#include "units/combat_unit.hpp"

namespace hg {

class Animator;

// Walks towards the house, fights the nearest hero (or the house) in range through its body
// animation, and on death pays coins, rage and score, bursts into debris and offers a drop.
class EnemyBase : public Cloneable<EnemyBase, CombatUnit> {
public:
    float speed = -0.01f;         // distance along x per physics step while walking (leftwards)
    float detectDis = 0.5f;       // radius of the target query
    float damage = 20.0f;         // hit points one attack hit removes
    int dieCoin = 10;             // added to coin on death
    int dieRage = 10;             // added to rage on death
    int dieScore = 100;           // added to unitScore on death
    float hp = 80.0f;             // current hit points
    float enemyDis = 0.0f;        // own x minus the x of the last "Player" candidate examined
    float detectDisMin = 0.0f;    // a candidate must be farther than this horizontally
    Handle<Animator> anim;        // animator of the child "body"
    Handle<GameObject> animBody;  // the child "body"
    bool canAttack = true;  // can be hurt and looks for targets (cleared for a vanished ghost)
    std::string attackSFX = "zombieattack";  // played with every attack hit
    std::string startSFX;                    // played 0.1 s after "startMove"
    Handle<GameObject> panelTopBar;          // the top bar, refreshed on death
    Handle<GameObject> enemyBase;            // the enemy base "enemy"
    Handle<GameObject> dropCall;             // "DropItem", whose Droprate offers the item drop
    bool canmove = false;                    // walks in each physics step
    bool isOver = false;        // finished (the exploder's blast): no walking, no animation change
    Handle<GameObject> cEnemy;  // current target; reads empty once it is destroyed
    bool isDead = false;        // a dead zombie ignores "hurt"

    void startMove() override;
    void hurt(int amount) override;  // ignored once dead and while untargetable

protected:
    void attack() override;  // "hurt" with damage to cEnemy, receiver optional
    virtual void die();      // pays the kill reward

    void dieAnim();  // death effects: sound and debris

    void start() override;
    void fixedUpdate() override;
    void prefetchForRoutines() const override;

private:
    void detectPass() override;
    bool chooseTarget();
    void offerDrop();

    // The animator's own playback speed before this kind's random stretch. Kept so that a
    // clone of an already started template stretches the original speed, not the template's.
    float animBaseSpeed_ = 0.0f;
    bool animBaseKnown_ = false;
};

}  // namespace hg
