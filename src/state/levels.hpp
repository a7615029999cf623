#pragma once

// The range of levels, written once: the test level -1, then the levels 0..59. The command line,
// the scenario scripts, the game record and the language tables all count with these.
namespace hg {

inline constexpr int kTestLevel = -1;               // the practice battle before level 0
inline constexpr int kLevelCount = 60;              // levels 0 .. kLastLevel
inline constexpr int kLastLevel = kLevelCount - 1;  // the highest level

}  // namespace hg
