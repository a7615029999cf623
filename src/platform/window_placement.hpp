#pragma once
#include <optional>

namespace hg {

// The size a window opens at, in desktop points, and whether it covers the screen.
struct WindowPlacement {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool operator==(const WindowPlacement& o) const {
        return width == o.width && height == o.height && fullscreen == o.fullscreen;
    }
};

// The smallest window the game allows, a quarter of the reference canvas each way.
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 180;

// The window for a display whose usable area (the desktop without its panels) is that big:
// the remembered placement when there is one, else the reference 1280 × 720. Either is shrunk,
// keeping its shape, to fit within 90 % of the usable area, which leaves room for the window's
// frame, and is never made smaller than the minimum. An unknown display size (0) changes
// nothing.
WindowPlacement chooseWindowPlacement(const std::optional<WindowPlacement>& remembered,
                                      int displayWidth, int displayHeight);

}  // namespace hg
