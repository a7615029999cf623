#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>

#include "platform/physics/pair_set.hpp"

namespace hg::physics {
namespace {

// The set must answer like std::set through growth, clears and swaps.
TEST(PairSet, AnswersLikeAnOrderedSetThroughGrowthClearsAndSwaps) {
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<std::uint64_t> key(1, 5000);
    PairSet set, other;
    std::set<std::uint64_t> expected, expectedOther;
    for (int round = 0; round < 20; ++round) {
        int count = round % 4 == 0 ? 3000 : 40;  // growth, then small steps in a big table
        for (int i = 0; i < count; ++i) {
            std::uint64_t k = key(rng) << (i % 2 ? 32 : 0);
            set.insert(k);
            expected.insert(k);
        }
        ASSERT_EQ(set.size(), expected.size()) << "round " << round;
        for (int i = 0; i < 2000; ++i) {
            std::uint64_t k = key(rng) << (i % 2 ? 32 : 0);
            ASSERT_EQ(set.contains(k), expected.count(k) == 1) << "round " << round;
        }
        set.swap(other);
        expected.swap(expectedOther);
        if (round % 3 == 0) {
            set.clear();
            expected.clear();
        }
    }
}

}  // namespace
}  // namespace hg::physics
