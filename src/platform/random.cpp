/*
 * Draws the game's random numbers from one shared 64-bit Mersenne Twister, seeded from the clock
 * until seed() is called. Numbers are taken through next() or passed over by skip(), both of which
 * keep drawCount in step with the engine.
 */
#include "platform/random.hpp"

#include <chrono>

namespace hg {
namespace {
std::uint64_t seedValue =
    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
std::uint64_t drawCount = 0;
}  // namespace

std::mt19937_64& Random::engine() {
    static std::mt19937_64 gen(seedValue);
    return gen;
}

void Random::seed(std::uint64_t s) {
    seedValue = s;
    drawCount = 0;
    engine().seed(s);
}

std::uint64_t Random::draws() { return drawCount; }

void Random::skip(std::uint64_t count) {
    engine().discard(count);
    drawCount += count;
}

std::uint64_t Random::next() {
    ++drawCount;
    return engine()();
}

std::uint64_t Random::currentSeed() { return seedValue; }

int Random::range(int lo, int hi) {
    if (hi < lo) return lo;
    // Plain modulo-free mapping so the sequence is the same with every standard library.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Draws from the largest multiple of span upwards are thrown away, so that no remainder comes
    // up more often. For 1 to 6 the span is 6 and the top 4 values are redrawn, each redraw
    // counting in draws().
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::unitFromBits(std::uint32_t bits24) {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(static_cast<double>(bits24 & 0xFFFFFFu) / 16777215.0);
}

float Random::value() { return unitFromBits(static_cast<std::uint32_t>(next() >> 40)); }

float Random::range(float lo, float hi) {
    if (hi < lo) return lo;
    return lo + (hi - lo) * value();
}

}  // namespace hg
