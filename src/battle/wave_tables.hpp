#pragma once
#include <array>
#include <cstddef>

#include "state/levels.hpp"

// Per-level and per-kind numbers of the zombie wave generator.
namespace hg {

// Live-zombie cap by level: a tick spawns nothing while this many zombies are alive.
inline constexpr std::array<int, 40> maxLimits = {
    10,                                                // 0
    20,                                                // 1
    30,                                                // 2
    40,                                                // 3
    50,  50,                                           // 4-5
    60,  60,  60,                                      // 6-8
    70,  70,  70,  70,                                 // 9-12
    80,  80,  80,  80,  80,  80,                       // 13-18
    90,  90,  90,  90,  90,  90,  90,  90,  90,  90,   // 19-28
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,  // 29-38
    120,                                               // 39
};

inline constexpr int kTestLevelCap = 20;

// The cap of a level: 20 on the test level (-1), the entry of `caps` (by default the table
// above) for 0..39, and 0 for any level without an entry, so that such a level never spawns.
constexpr int liveZombieCap(int level, const std::array<int, 40>& caps = maxLimits) {
    if (level == kTestLevel) return kTestLevelCap;
    if (level < 0 || level >= static_cast<int>(caps.size())) return 0;
    return caps[static_cast<std::size_t>(level)];
}

// The template a zombie type is cloned from and the half-width of its vertical spawn spread.
struct ZombieKind {
    const char* templateName;
    float spread;
};

inline constexpr std::array<ZombieKind, 7> zombieKinds = {{
    {"zombie1", 0.05f},   // 1
    {"faster", 0.05f},    // 2
    {"wolf", 0.05f},      // 3
    {"thrower", 0.1f},    // 4
    {"ghost", 0.05f},     // 5
    {"exploder", 0.05f},  // 6
    {"gaint", 0.05f},     // 7
}};

// The kind of a zombie type 1..7; nullptr for any other number.
constexpr const ZombieKind* zombieKind(int zombieType) {
    if (zombieType < 1 || zombieType > static_cast<int>(zombieKinds.size())) return nullptr;
    return &zombieKinds[static_cast<std::size_t>(zombieType - 1)];
}

}  // namespace hg
