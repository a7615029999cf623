#pragma once
#include <array>

#include "battle/wave_tables.hpp"
#include "platform/behaviour.hpp"

namespace hg {

class GameObject;

// Spawns the zombies of a battle from the enemy base "enemy": every 5 s one spawning tick runs
// the current level's wave script unless the battle is locked or enough zombies are alive.
class LevelGenerator : public Cloneable<LevelGenerator, Behaviour> {
public:
    int genGap = 5;                                 // seconds between two spawning ticks
    std::array<int, 40> maxLimits = hg::maxLimits;  // live-zombie cap by level
    int nGameTime = 0;                              // ticks run so far; the tick's index during one

    // One spawning tick (runSpawningTick with maxLimits as the cap table).
    void generate();
    // Clones a zombie of type 1..7 at the enemy base, tagged "enemy"; nullptr for any other type
    // or a missing template.
    GameObject* createZombie(int zombieType);
    // The script of level 0..30; any other level spawns nothing. False when it has no script.
    bool generateLevel(int level);

    // Starts the spawning ticks and tells the battle controller "GameMain" that the battle began.
    void start() override;

private:
    Routine zombieGenerator();
};

}  // namespace hg
