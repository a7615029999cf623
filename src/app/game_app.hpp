#pragma once
#include "app/options.hpp"

namespace hg {

class Runtime;

// Sets up a runtime for the game: seed, stored progress folder, the game's scenes.
void prepareRuntime(Runtime& runtime, const Options& options);

// Runs what the options ask for and returns the process exit code.
int runGame(const Options& options);

}  // namespace hg
