#pragma once
#include <string>

#include "platform/handle.hpp"
#include "units/combat_unit.hpp"

namespace hg {

class Animator;

// Walks towards the enemy base, fights the nearest zombie in range through its body animation,
// bursts into debris when it dies and leaves the field past the enemy base, hurting its bar.
class HeroBase : public Cloneable<HeroBase, CombatUnit> {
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

    void startMove() override;       // ignored once dead
    void hurt(int amount) override;  // ignored once dead
    void idle();                     // animation parameter "State" 0
    void walk();                     // animation parameter "State" 1

    // Hero number (upgrade slot) of a deployed hero's name, or -1 (a template, any other name).
    static int heroNumberOf(const std::string& name);

protected:
    void attack() override;  // "hurt" with damage to cEnemy, receiver required

    void dieAnim();  // death effects: people, score, debris

    void start() override;
    void fixedUpdate() override;
    void prefetchForRoutines() const override;

private:
    void detectPass() override;
    void leaveField();
    void chooseTarget();
    void applyUpgrades();
};

}  // namespace hg
