#pragma once
#include "platform/handle.hpp"
#include "units/enemy_base.hpp"

// The seven zombie kinds. Each sets its numbers in initOther; five add a special attack or move.
namespace hg {

class zombieLv1 : public Cloneable<zombieLv1, EnemyBase> {
protected:
    void initOther() override;
};

class Faster : public Cloneable<Faster, EnemyBase> {
protected:
    void initOther() override;
};

// The wolf: leaps over whatever it meets right of x = -0.3.
class JumpZombie : public Cloneable<JumpZombie, EnemyBase> {
public:
    bool isJump = false;     // a leap is in progress
    float jumpYspd = 0.12f;  // vertical distance of the next leap step
    float jumpStartY = 0;    // height at which the leap began

    void jump();

protected:
    void initOther() override;
    void otherUpdate() override;
};

// Throws a stone at its target with every hit; the stone does the damage.
class Thrower : public Cloneable<Thrower, EnemyBase> {
public:
    Handle<GameObject> stone;  // the stone template, the scene object "stone"

protected:
    void initOther() override;
    void attack() override;
};

// The ghost: one unit past the enemy base it vanishes for a while and cannot be targeted.
class Ghoster : public Cloneable<Ghoster, EnemyBase> {
public:
    Handle<GameObject> dust;  // the vanish effect, the scene object "disappear"

protected:
    void initOther() override;
    void otherUpdate() override;

private:
    Routine unvisible();
    Routine revisible();
};

// Blows itself up at its first hit, hurting every hero (and the house) around it.
class Exploder : public Cloneable<Exploder, EnemyBase> {
public:
    Handle<GameObject> FX;  // the blast effect template, assigned by the scene

protected:
    void initOther() override;
    void attack() override;
};

// The giant: every hit slams the ground, hurting every hero around it.
class Gaint : public Cloneable<Gaint, EnemyBase> {
public:
    Handle<GameObject> explode;  // the slam effect, the scene object "groundattack"

protected:
    void initOther() override;
    void attack() override;
};

}  // namespace hg
