#pragma once
#include <string>

#include "platform/anim/anim_clip.hpp"

namespace hg {

// Reads an animation file (format: assets/anim/README.md). On success fills `out` and returns
// an empty string; otherwise returns what is wrong, naming the field, e.g.
// `field "states[2].length": must be a number above 0`.
std::string parseAnimController(const std::string& text, AnimController& out);

// The clips a unit plays when its own file is missing or malformed: idle, walk and a looping
// attack whose hit calls "attackTrigger", reached by the triggers the game sets.
AnimController defaultAnimController();

}  // namespace hg
