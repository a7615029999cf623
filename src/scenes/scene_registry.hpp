#pragma once

namespace hg {

class Runtime;

// Registers the builders of the game's scenes ("MainMenu", "Game") with the runtime.
void registerGameScenes(Runtime& runtime);

}  // namespace hg
