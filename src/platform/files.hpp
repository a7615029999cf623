#pragma once
#include <string>

namespace hg {

// The folder holding lang/, sprites/, anim/ and sound/: $HOUSEGUARD_ASSETS when set, else the
// source tree's assets folder the build was made from.
std::string assetFolder();
std::string assetPath(const std::string& relative);

// Reads a whole file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& out);

}  // namespace hg
