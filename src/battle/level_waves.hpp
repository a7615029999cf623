#pragma once
#include <array>

#include "battle/wave_script.hpp"
#include "battle/wave_tables.hpp"
#include "state/levels.hpp"

// The wave scripts of the levels, and the spawning tick that runs them.
namespace hg {

// What a level spawns: levels 0..30 and the test level have a script; nullptr for any other.
const LevelWaves* levelWaves(int level);

// Runs the level's script for one tick. A level without a script draws and spawns nothing and
// returns false.
bool runLevelScript(int level, const WaveClock& clock, WaveSink& sink);

// One spawning tick of the wave generator: nothing while the battle is locked or while
// liveZombies has reached the level's cap in `caps` (tested once, before the script; the
// script may then pass it), otherwise the level's script. True when a script ran. The caller
// advances nGameTime after every tick, also after one that spawned nothing.
bool runSpawningTick(int level, bool isLock, int liveZombies, const WaveClock& clock,
                     WaveSink& sink, const std::array<int, 40>& caps = maxLimits);

}  // namespace hg
