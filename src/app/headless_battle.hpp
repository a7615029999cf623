#pragma once
#include <ostream>

#include "app/options.hpp"

namespace hg {

class Runtime;
struct ScenarioBindings;

// Plays battle `options.level` headless at full speed until it ends, the game-time limit passes
// or the frame limit (90 frames per game second of the limit) stops a battle that no longer
// advances; then writes the one-line JSON summary. Returns the exit code.
int runHeadlessBattle(Runtime& runtime, const ScenarioBindings& bindings, const Options& options,
                      std::ostream& out);

// The same for a battle already entered, which began at game time `battleStart` (the limit
// counts from there), played on from where it stands at the speed in force.
int playHeadlessBattle(Runtime& runtime, const ScenarioBindings& bindings, const Options& options,
                       double battleStart, std::ostream& out);

}  // namespace hg
