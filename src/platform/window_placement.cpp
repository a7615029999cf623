/*
 * Picks the opening size of the window by raising it to the minimum, shrinking it to the display
 * and raising it again.
 */
#include "platform/window_placement.hpp"

#include <algorithm>
#include <cmath>

namespace hg {
namespace {

constexpr float kUsableShare = 0.9f;  // of the display; the rest is for the window's frame

}  // namespace

WindowPlacement chooseWindowPlacement(const std::optional<WindowPlacement>& remembered,
                                      int displayWidth, int displayHeight) {
    WindowPlacement p = remembered.value_or(WindowPlacement{});
    p.width = std::max(p.width, kMinWindowWidth);
    p.height = std::max(p.height, kMinWindowHeight);
    // The minimum already applies here, even with an unknown display.
    if (displayWidth <= 0 || displayHeight <= 0) return p;
    float roomX = static_cast<float>(displayWidth) * kUsableShare;
    float roomY = static_cast<float>(displayHeight) * kUsableShare;
    // One scale for both sides keeps the shape: 1280 × 720 on a 1000 × 800 display gets 900 /
    // 1280, giving 900 × 506.
    float scale =
        std::min({1.0f, roomX / static_cast<float>(p.width), roomY / static_cast<float>(p.height)});
    if (scale < 1.0f) {
        p.width = static_cast<int>(std::floor(static_cast<float>(p.width) * scale));
        p.height = static_cast<int>(std::floor(static_cast<float>(p.height) * scale));
    }
    // Shrinking can undercut the minimum, which wins even over fitting the display.
    p.width = std::max(p.width, kMinWindowWidth);
    p.height = std::max(p.height, kMinWindowHeight);
    return p;
}

}  // namespace hg
