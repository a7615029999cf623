#pragma once
#include <cstdint>
#include <random>

namespace hg {

// The one seedable generator of the game. Both ranges include both ends.
class Random {
public:
    static void seed(std::uint64_t seed);
    static std::uint64_t currentSeed();
    // Numbers the generator has given since it was last seeded: seeding with currentSeed() and
    // skipping that many brings it back to where it stands now (a replay starts there).
    static std::uint64_t draws();
    static void skip(std::uint64_t count);
    static int range(int lo, int hi);                 // uniform integer in [lo, hi]
    static float range(float lo, float hi);           // uniform real in [lo, hi]
    static float value();                             // uniform real in [0, 1]
    static float unitFromBits(std::uint32_t bits24);  // 0 → 0, 2^24 − 1 → 1

private:
    static std::mt19937_64& engine();
    static std::uint64_t next();  // one number, counted
};

}  // namespace hg
