#pragma once
#include <string>

namespace hg {

// Plays a sound effect by name through the game service; an empty name plays nothing.
void playUnitSfx(const std::string& name);

}  // namespace hg
