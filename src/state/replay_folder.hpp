#pragma once
#include <string>

// The replays kept in the data folder, under replays/: the last kKeptReplays battles
// (battle-NNNNNN.hgreplay, numbered in the order they were played; the oldest goes first) and
// those the player saved under a name of their own, which stay until the player removes them.
namespace hg::replayfolder {

inline constexpr int kKeptReplays = 10;
inline constexpr const char* kExtension = ".hgreplay";

// DATA/replays.
std::string folderOf(const std::string& dataFolder);

// Writes a battle's replay as the newest kept one (atomically) and removes the oldest beyond
// kKeptReplays. Returns its path; empty on failure, with `why` set.
std::string keep(const std::string& dataFolder, const std::string& text, std::string& why);

// Writes a replay under NAME.hgreplay (letters, digits, '-' and '_' of `name` kept, the rest
// made '_'), with "-2", "-3", ... added while that name is taken. Returns its path; empty on
// failure, with `why` set.
std::string saveAs(const std::string& dataFolder, const std::string& name, const std::string& text,
                   std::string& why);

}  // namespace hg::replayfolder
