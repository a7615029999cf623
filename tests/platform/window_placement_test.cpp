/*
 * Checks the window size and full-screen flag that chooseWindowPlacement picks from a remembered
 * placement, if there is one, and the display's usable area. One table drives it, and a bounds
 * check backs up the exact sizes.
 */
#include "platform/window_placement.hpp"

#include <gtest/gtest.h>

namespace hg {
namespace {

struct FitCase {
    const char* what;
    std::optional<WindowPlacement> remembered;
    int displayWidth, displayHeight;  // usable area
    WindowPlacement expected;
};

// The shrunken sizes are nine tenths of the display on the tighter side, with the shape kept: 1920
// x 600 allows a height of 540, hence 960 x 540. Fractions are cut off: a width of 540 gives
// 303.75, so 303. At 1423 x 800 the limits are 1280.7 and 720, which just hold 1280 x 720.
const FitCase fitCases[] = {
    {"a large desktop keeps the reference size", std::nullopt, 1920, 1080, {1280, 720, false}},
    {"a desktop just large enough", std::nullopt, 1423, 800, {1280, 720, false}},
    {"a phone-sized display gets a window inside it", std::nullopt, 800, 450, {720, 405, false}},
    {"a short, wide display is fitted by its height", std::nullopt, 1920, 600, {960, 540, false}},
    {"a narrow display is fitted by its width", std::nullopt, 600, 1000, {540, 303, false}},
    {"a tiny display still gets the minimum", std::nullopt, 200, 100, {320, 180, false}},
    {"an unknown display keeps the reference size", std::nullopt, 0, 0, {1280, 720, false}},
    {"a remembered size that fits is kept",
     WindowPlacement{1000, 700, false},
     1920,
     1080,
     {1000, 700, false}},
    {"a remembered size from a larger display shrinks, keeping its shape",
     WindowPlacement{1600, 900, false},
     800,
     450,
     {720, 405, false}},
    {"full screen is remembered with the windowed size",
     WindowPlacement{1280, 720, true},
     1920,
     1080,
     {1280, 720, true}},
    {"a remembered size below the minimum grows to it",
     WindowPlacement{100, 50, false},
     1920,
     1080,
     {320, 180, false}},
};

TEST(WindowPlacement, FitsTheDisplay) {
    for (const FitCase& c : fitCases) {
        WindowPlacement got = chooseWindowPlacement(c.remembered, c.displayWidth, c.displayHeight);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
        EXPECT_EQ(got.fullscreen, c.expected.fullscreen) << c.what;
        // The 200 x 100 and 0 x 0 displays are left out, as the window expected there is larger
        // than the display.
        if (c.displayWidth >= 400 && c.displayHeight >= 250) {
            EXPECT_LE(got.width, c.displayWidth) << c.what;
            EXPECT_LE(got.height, c.displayHeight) << c.what;
        }
    }
}

}  // namespace
}  // namespace hg
