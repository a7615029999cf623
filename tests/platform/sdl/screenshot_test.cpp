#include <gtest/gtest.h>

#include <filesystem>

#include "app/options.hpp"
#include "app/window_app.hpp"
#include "platform/sdl/sdl_test_support.hpp"

namespace hg {
namespace {

struct ShotCase {
    const char* label;
    std::optional<int> level;
    int frames;
};

// The title after a second, and a battle a few seconds in, drawn without any display.
const ShotCase shotCases[] = {
    {"title", std::nullopt, 60},
    {"battle", 1, 240},
};

TEST(Screenshot, TitleAndBattleArePicturesOfTheCanvasSize) {
    for (const ShotCase& c : shotCases) {
        SCOPED_TRACE(c.label);
        test::TempFolder folder(c.label);
        Options options;
        options.level = c.level;
        options.frames = c.frames;
        options.seed = 7;
        options.dataDir = folder.path("data");
        options.screenshot = folder.path(std::string(c.label) + ".png");
        ASSERT_EQ(runScreenshot(options), 0);
        ASSERT_TRUE(std::filesystem::exists(options.screenshot));
        RasterImage img;
        std::string error;
        ASSERT_TRUE(readImageFile(options.screenshot, img, error)) << error;
        EXPECT_EQ(img.width, 1280);
        EXPECT_EQ(img.height, 720);
        // Sprites, gradients and anti-aliased captions: far from a flat or blank frame.
        EXPECT_GT(test::distinctColours(img), 500u);
        // No part of the picture is left as the bare backdrop: the scene covers the canvas.
        auto backdrop = [](const test::Rgba& p) { return p.r == 34 && p.g == 38 && p.b == 46; };
        EXPECT_LT(test::shareOf(img, 0, 0, 1280, 720, backdrop), 0.05);
    }
}

TEST(Screenshot, UnwritablePathFailsWithExitCodeOne) {
    test::TempFolder folder("bad");
    Options options;
    options.frames = 1;
    options.dataDir = folder.path("data");
    options.screenshot = folder.path("no/such/folder/shot.png");
    EXPECT_EQ(runScreenshot(options), 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshot));
}

}  // namespace
}  // namespace hg
