#pragma once

namespace hg {

class Runtime;

// Registers the builders of the game's scenes ("MainMenu", "Game") and of the stand-alone
// effect preview ("Preview") with the runtime.
void registerGameScenes(Runtime& runtime);

}  // namespace hg
