#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/fill_geometry.hpp"

namespace hg {
namespace {

// Area of a closed polygon (shoelace), any winding.
float area(const std::vector<Vec2>& p) {
    float twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

struct RadialCase {
    float amount;
    bool clockwise;
    std::size_t points;  // centre + boundary
    Vec2 end;            // last boundary point
    float area;          // of the unit square covered
};

// Corners fall at eighths of a turn, so the covered area is exact there; 1/16 covers a thin
// triangle of the top edge: 0.5 × 0.5 × tan(22.5°) × 0.5.
const RadialCase radialCases[] = {
    {0.125f, true, 3, {1.0f, 0.0f}, 0.125f},
    {0.25f, true, 4, {1.0f, 0.5f}, 0.25f},
    {0.5f, true, 5, {0.5f, 1.0f}, 0.5f},
    {0.75f, true, 6, {0.0f, 0.5f}, 0.75f},
    {1.0f, true, 7, {0.5f, 0.0f}, 1.0f},
    {0.25f, false, 4, {0.0f, 0.5f}, 0.25f},
    {0.625f, false, 5, {1.0f, 1.0f}, 0.625f},
    {0.0625f, true, 3, {0.5f + 0.5f * 0.41421356f, 0.0f}, 0.0517767f},
    {1.5f, true, 7, {0.5f, 0.0f}, 1.0f},  // clamped to a full turn
};

TEST(RadialFill, OutlineSweepsFromTwelveOClock) {
    for (const RadialCase& c : radialCases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << (c.clockwise ? " cw" : " ccw"));
        std::vector<Vec2> p = radialFillOutline(c.amount, c.clockwise);
        ASSERT_EQ(p.size(), c.points);
        EXPECT_FLOAT_EQ(p[0].x, 0.5f);
        EXPECT_FLOAT_EQ(p[0].y, 0.5f);
        EXPECT_FLOAT_EQ(p[1].x, 0.5f);  // every sweep starts at the top middle
        EXPECT_FLOAT_EQ(p[1].y, 0.0f);
        EXPECT_NEAR(p.back().x, c.end.x, 1e-5f);
        EXPECT_NEAR(p.back().y, c.end.y, 1e-5f);
        EXPECT_NEAR(area(p), c.area, 1e-5f);
    }
}

TEST(RadialFill, NothingToDrawAtZeroOrBelow) {
    EXPECT_TRUE(radialFillOutline(0.0f, true).empty());
    EXPECT_TRUE(radialFillOutline(-0.3f, false).empty());
    EXPECT_TRUE(fanIndices(static_cast<int>(radialFillOutline(0.0f, true).size())).empty());
}

TEST(RadialFill, CoveredAreaGrowsWithTheAmount) {
    float previous = 0;
    for (int i = 1; i <= 64; ++i) {
        float a = area(radialFillOutline(static_cast<float>(i) / 64.0f, true));
        EXPECT_GT(a, previous) << "step " << i;
        previous = a;
    }
}

TEST(RadialFill, FanCoversEveryOutlineEdgeOnce) {
    std::vector<int> idx = fanIndices(6);
    const std::vector<int> expected = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5};
    EXPECT_EQ(idx, expected);
    EXPECT_TRUE(fanIndices(2).empty());
}

}  // namespace
}  // namespace hg
