#pragma once
#include <string>

#include "platform/asset_folder.hpp"

namespace hg {

// Reads a whole file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& out);

// Writes through a temporary file that is flushed to disk and renamed over the target (making
// its folder if needed), so a crash leaves either the old file or the new one. False on failure,
// with the old file untouched.
bool writeFileAtomically(const std::string& path, const std::string& text);

// Moves a file that cannot be read out of the way as PATH.corrupt-N (the first free N) and
// returns that name; empty when it could not be moved.
std::string setFileAside(const std::string& path);

}  // namespace hg
