/*
 * Holds one Saver for the whole program and forwards to its callbacks; an unset callback gives
 * false or an empty string.
 */
#include "state/replay_seam.hpp"

namespace hg::replayseam {
namespace {
Saver& installed() {
    static Saver saver;
    return saver;
}
}  // namespace

void install(Saver saver) { installed() = std::move(saver); }

bool available() { return installed().available && installed().available(); }

std::string save() { return installed().save ? installed().save() : std::string(); }

}  // namespace hg::replayseam
