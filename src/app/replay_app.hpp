#pragma once
#include "app/options.hpp"

namespace hg {

// --replay FILE: plays the replay headless (with --headless or without a display), printing the
// battle's summary line, or in a window with its own controls. It plays in a fresh temporary
// data folder that holds the progress the replay recorded, so the player's stored progress is
// never read for play nor written. A file that cannot be played is refused with its name and
// line and exit code 1.
int runReplay(const Options& options, bool window);

}  // namespace hg
