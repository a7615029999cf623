#pragma once
#include <vector>

#include "platform/math.hpp"

namespace hg {

// Outline of a radial (360°) fill over the unit square, y downwards: the centre first, then the
// boundary from 12 o'clock round through `amount` of a turn, clockwise or anticlockwise on screen,
// corners included. Drawn as a triangle fan from the centre; the same points serve as texture
// coordinates. Fewer than three points: nothing to draw. `amount` is clamped to 0..1.
std::vector<Vec2> radialFillOutline(float amount, bool clockwise);

// Triangle indices of a fan over an outline of `points` points (centre at index 0).
std::vector<int> fanIndices(int points);

}  // namespace hg
