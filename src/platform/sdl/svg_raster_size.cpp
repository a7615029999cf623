/*
 * Turns a size request into pixel dimensions from 1 to 4096, clamping each side separately for an
 * exact size but limiting the common factor for a scale, which keeps the proportions.
 */
#include "platform/sdl/svg_rasterizer.hpp"

#include <algorithm>
#include <cmath>

namespace hg {
namespace {
constexpr int kMaxSide = 4096;
}  // namespace

void fitRasterSize(double w, double h, const RasterSize& size, RasterImage& out) {
    if (size.width > 0 && size.height > 0) {
        out.width = std::min(size.width, kMaxSide);
        out.height = std::min(size.height, kMaxSide);
        return;
    }
    double s = std::max(0.01, static_cast<double>(size.scale));
    // A 1000 × 500 picture at scale 10 is held to 4.096 and becomes 4096 × 2048.
    s = std::min(s, kMaxSide / std::max(w, h));
    out.width = std::max(1, static_cast<int>(std::lround(w * s)));
    out.height = std::max(1, static_cast<int>(std::lround(h * s)));
}

}  // namespace hg
