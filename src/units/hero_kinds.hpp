#pragma once
#include "platform/handle.hpp"
#include "units/hero_base.hpp"

// The five hero kinds. Each sets its numbers in initOther; the bomb thrower and the saw hero
// add their special attack and run.
namespace hg {

class BladeMan : public Cloneable<BladeMan, HeroBase> {
protected:
    void initOther() override;
};

class HeroPistolMan : public Cloneable<HeroPistolMan, HeroBase> {
protected:
    void initOther() override;
};

// Throws a bomb at its target with every hit; the bomb does the damage.
class Bombman : public Cloneable<Bombman, HeroBase> {
public:
    Handle<GameObject> bomb;  // the bomb template, the scene object "bomb"

protected:
    void initOther() override;
    void attack() override;
};

class Gunman : public Cloneable<Gunman, HeroBase> {
protected:
    void initOther() override;
};

// Runs back and forth between x = 3 and x = -2, facing the way it moves.
class Sawman : public Cloneable<Sawman, HeroBase> {
public:
    int cn = 0;  // turns made so far

protected:
    void initOther() override;
    void otherUpdate() override;
};

}  // namespace hg
