#include "platform/sdl/fill_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace hg {
namespace {

// Where the ray from the centre at `angle` (0 = up, growing clockwise) leaves the unit square.
Vec2 edgePoint(float angle) {
    float dx = std::sin(angle), dy = -std::cos(angle);
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

}  // namespace

std::vector<Vec2> radialFillOutline(float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return {};
    // Corners met by a clockwise sweep from the top middle, at 1/8, 3/8, 5/8 and 7/8 of a turn.
    const Vec2 corners[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    std::vector<Vec2> out{{0.5f, 0.5f}, {0.5f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        if (amount > static_cast<float>(2 * i + 1) / 8.0f) out.push_back(corners[i]);
    }
    out.push_back(edgePoint(amount * kTwoPi));
    if (!clockwise) {
        for (Vec2& p : out) p.x = 1.0f - p.x;
    }
    return out;
}

std::vector<int> fanIndices(int points) {
    std::vector<int> out;
    for (int i = 1; i + 1 < points; ++i) {
        out.push_back(0);
        out.push_back(i);
        out.push_back(i + 1);
    }
    return out;
}

}  // namespace hg
