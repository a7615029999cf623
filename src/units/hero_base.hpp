#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class Animator;

// Walks towards the enemy base, fights the nearest zombie in range through its body animation,
// bursts into debris when it dies and leaves the field past the enemy base, hurting its bar.
class HeroBase : public Cloneable<HeroBase, Behaviour> {
public:
    float speed = 0.005f;            // distance along +x per physics step while walking
    float detectDis = 0.2f;          // radius of the target query
    float detectDisMin = 0.0f;       // set by the bomb thrower only; no hero routine reads it
    float damage = 20.0f;            // hit points one attack hit removes
    int dieScore = 200;              // added to unitScore on death or departure
    std::string attackSFX;           // played with every attack hit
    std::string startSFX;            // played 0.1 s after the hero starts moving
    float hp = 100.0f;               // current hit points
    Handle<Animator> bodyAnim;       // animator of the child "body"
    Handle<GameObject> body;         // the child "body"
    Handle<GameObject> PanelTopBar;  // the top bar, refreshed when people change
    Vec3 enemyStartPos;              // the enemy base's position when the hero started
    Handle<GameObject> enemyHPbar;   // the enemy base's bar, hurt by name on departure
    bool canmove = false;            // walks in each physics step
    Handle<GameObject> cEnemy;       // current target; reads empty once it is destroyed
    float enemyDis = 0.0f;           // target x minus own x when chosen; 0 without a target
    bool isDead = false;             // a dead hero ignores "startMove" and "hurt"

    const MessageTable& messages() const override;

    void startMove();
    void hurt(int amount);
    void attackMessage() { attack(); }  // "attack" reaches the most derived attack
    void idle();                        // animation parameter "State" 0
    void walk();                        // animation parameter "State" 1

    // Hero number (upgrade slot) of a deployed hero's name, or -1 (a template, any other name).
    static int heroNumberOf(const std::string& name);
    // The damage one hit sends: the float value rounded to whole hit points.
    int hitAmount() const;

protected:
    virtual void initOther() {}    // the kind's numbers
    virtual void otherUpdate() {}  // extra work after the move of every physics step
    virtual void attack();         // one hit on cEnemy

    void dieAnim();  // death effects: people, score, debris

    void start() override;
    void fixedUpdate() override;

private:
    Routine detect();
    Routine playStartSFX();
    void detectPass();
    void leaveField();
    void chooseTarget();
    void applyUpgrades();
};

}  // namespace hg
