/*
 * Checks seeded random ranges, the binary form of a date and an easing curve against exact or
 * hand-computed values.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "platform/tween.hpp"

namespace hg {
namespace {

TEST(Random, IntegerAndFloatRangesReachBothEnds) {
    Random::seed(1);
    std::set<int> seen;
    // With 2000 draws over five values, missing one is practically impossible, and the fixed seed
    // makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::range(1, 5));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Random::range(3, 3), 3);
    // The lowest and highest raw draws map exactly onto the ends of a float range.
    EXPECT_EQ(Random::unitFromBits(0), 0.0f);
    // 0xFFFFFF is the largest 24-bit number, 2^24 - 1; dividing by 2^24 would stay just below 1.
    EXPECT_EQ(Random::unitFromBits(0xFFFFFF), 1.0f);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(Random, SameSeedSameSequence) {
    Random::seed(42);
    int a = Random::range(0, 1'000'000);
    float b = Random::range(0.0f, 10.0f);
    // Both draws are repeated in the same order, since each one advances the shared generator.
    Random::seed(42);
    EXPECT_EQ(Random::range(0, 1'000'000), a);
    EXPECT_EQ(Random::range(0.0f, 10.0f), b);
}

TEST(Clock, BinaryFormOfAKnownDate) {
    std::int64_t ticks = Clock::ticksFromCivil(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(ticks, 630822816000000000LL);
    std::int64_t binary = Clock::toBinary(ticks);
    EXPECT_LT(binary, 0);  // the local-time mark is bit 63
    EXPECT_EQ(static_cast<std::uint64_t>(binary), 630822816000000000ULL | 0x8000000000000000ULL);
    std::int64_t back = 0;
    ASSERT_TRUE(Clock::fromBinary(binary, back));
    EXPECT_EQ(back, ticks);
    EXPECT_FALSE(Clock::fromBinary(ticks, back));  // no local mark: not a local time stamp
}

TEST(Tween, InOutQuintEase) {
    EXPECT_FLOAT_EQ(easeInOutQuint(0), 0);
    EXPECT_FLOAT_EQ(easeInOutQuint(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(easeInOutQuint(1), 1);
    // The first half follows 16 * t^5: at 0.25 that is 16 / 1024 = 0.015625, and at 0.5 it meets
    // the midpoint.
    EXPECT_NEAR(easeInOutQuint(0.25f), 16 * 0.25f * 0.25f * 0.25f * 0.25f * 0.25f, 1e-6);
}

}  // namespace
}  // namespace hg
