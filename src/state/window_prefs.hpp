#pragma once
#include <optional>

#include "platform/window_placement.hpp"

namespace hg {

class Prefs;

// The window's size and full-screen state under the keys "windowWidth", "windowHeight" and
// "windowFullscreen". A store written before these keys existed, or holding a size the game
// would never write (missing, not a number, not positive), remembers nothing.
namespace windowprefs {
std::optional<WindowPlacement> read(const Prefs& store);
void write(Prefs& store, const WindowPlacement& placement);  // without saving
}  // namespace windowprefs

}  // namespace hg
