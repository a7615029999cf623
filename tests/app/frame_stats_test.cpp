/*
 * Checks the percentile rule and the report line of the frame timings, including that a report
 * empties the samples.
 */
#include "app/frame_stats.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace hg {
namespace {

struct PercentileCase {
    std::vector<float> samples;
    float fraction;
    float expected;
};

TEST(FrameStats, PercentileIsTheNearestRank) {
    // The rank is fraction times count, rounded up and counted from 1 in sorted order: 0.5 of 5
    // samples gives 2.5, so rank 3. An empty list gives 0.
    const PercentileCase cases[] = {
        {{}, 0.5f, 0},
        {{7}, 0.5f, 7},
        {{7}, 0.99f, 7},
        {{4, 1, 3, 2}, 0.5f, 2},  // rank 2 of 4
        {{5, 1, 4, 2, 3}, 0.5f, 3},
        {{5, 1, 4, 2, 3}, 0.99f, 5},
        {{5, 1, 4, 2, 3}, 0.2f, 1},
    };
    for (const PercentileCase& c : cases)
        EXPECT_EQ(FrameStats::percentile(c.samples, c.fraction), c.expected) << c.fraction;
    std::vector<float> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(static_cast<float>(i));
    // Each value equals its rank, so 99 shows that rounding did not push the rank to 100.
    EXPECT_EQ(FrameStats::percentile(hundred, 0.99f), 99);
}

TEST(FrameStats, ReportTellsEachPartInMicrosecondsAndStartsOver) {
    FrameStats stats;
    // Times go in as seconds: the updates last 1, 2 and 3 ms, so the middle one reads 2000 and the
    // longest 3000.
    for (int i = 1; i <= 3; ++i) stats.add(i * 1e-3, i * 1e-4, i * 2e-3);
    std::string line = stats.reportAndReset();
    EXPECT_NE(line.find("over 3 frames"), std::string::npos) << line;
    EXPECT_NE(line.find("game update 2000 / 3000"), std::string::npos) << line;
    EXPECT_NE(line.find("draw list 200 / 300"), std::string::npos) << line;
    EXPECT_NE(line.find("paint 4000 / 6000"), std::string::npos) << line;
    EXPECT_EQ(stats.frames(), 0u);
}

}  // namespace
}  // namespace hg
