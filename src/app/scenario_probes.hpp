#pragma once
#include <string>

#include "app/scenario_bindings.hpp"

namespace hg {

class Runtime;

// Reads the probe a script names in `expect` or `print`: first the game's bindings ("coin",
// "house.hp", ...), then the runtime's own ("scene", "timescale", "errors", "steps"), then those
// of the form KIND:ARG ("count:TAG", "named:NAME", "pref:KEY", and "active:", "text:", "fill:",
// "alpha:", "x:", "y:" of a PATH). False, with `error` set, for an unknown probe or an object
// probe that finds nothing to read.
bool readProbe(Runtime& runtime, const ScenarioBindings& bindings, const std::string& name,
               ScenarioValue& out, std::string& error);

}  // namespace hg
