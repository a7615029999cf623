#pragma once

namespace hg {

class Runtime;

// Installs the game's sound playback and the local game service behind the game service
// object. Call once per run, after the preference store is opened and before the first
// GameManager::getInstance(), since the sign-in starts when that object is created.
void installServices(Runtime& runtime);

}  // namespace hg
