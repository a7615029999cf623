/*
 * Checks the way from window pixels to world units and back. Viewport fits a 1280 by 720 canvas
 * into a window, with bars where the shapes differ, and Camera converts between canvas points and
 * the world. Camera::main() and Screen are reached without an object but depend on the Runtime
 * that is alive, so the tests using them create one first.
 */
#include <gtest/gtest.h>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

// The expected scale is the smaller of windowW / 1280 and windowH / 720, and the origin is half of
// the space left over. For 1024 by 768 that is 0.8, and (768 - 576) / 2 = 96 for the bar above.
struct FitCase {
    const char* name;
    float windowW, windowH;
    float scale;
    float originX, originY;
};

const FitCase fitCases[] = {
    {"same size", 1280, 720, 1.0f, 0, 0},
    {"4:3 gets bars above and below", 1024, 768, 0.8f, 0, 96},  // canvas 1024×576
    {"wide gets bars at the sides", 2560, 720, 1.0f, 640, 0},
    {"phone portrait", 720, 1280, 0.5625f, 0, 437.5f},  // canvas 720×405
};

TEST(Viewport, LetterboxKeepsTheCanvasShapeAtEveryWindowSize) {
    for (const FitCase& c : fitCases) {
        Viewport v = Viewport::fit(c.windowW, c.windowH);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.name;
        EXPECT_FLOAT_EQ(v.origin.x, c.originX) << c.name;
        EXPECT_FLOAT_EQ(v.origin.y, c.originY) << c.name;
        // The canvas corners land on the inner edges of the bars; the centre on the centre.
        Vec2 far = v.canvasToWindow({1280, 720});
        // In the 1024 by 768 window the far corner is at y = 720 * 0.8 + 96 = 672, which is 768 -
        // 96.
        EXPECT_FLOAT_EQ(far.x, c.windowW - c.originX) << c.name;
        EXPECT_FLOAT_EQ(far.y, c.windowH - c.originY) << c.name;
        Vec2 mid = v.windowToCanvas({c.windowW / 2, c.windowH / 2});
        EXPECT_FLOAT_EQ(mid.x, 640) << c.name;
        EXPECT_FLOAT_EQ(mid.y, 360) << c.name;
        Vec2 back = v.windowToCanvas(v.canvasToWindow({100, 50}));
        EXPECT_NEAR(back.x, 100, 1e-3) << c.name;
        EXPECT_NEAR(back.y, 50, 1e-3) << c.name;
    }
}

TEST(Viewport, BarsAreOutsideTheCanvas) {
    Viewport v = Viewport::fit(1024, 768);
    EXPECT_FALSE(v.containsWindowPoint({512, 50}));   // top bar
    EXPECT_FALSE(v.containsWindowPoint({512, 700}));  // bottom bar
    EXPECT_TRUE(v.containsWindowPoint({512, 100}));
    // The canvas covers y from 96 up to, but not including, 672: the near edge is inside and the
    // far edge outside.
    EXPECT_TRUE(v.containsWindowPoint({0, 96}));
    EXPECT_FALSE(v.containsWindowPoint({512, 672}));  // first row below the canvas
    // A window without width has no room for a canvas, so even its corner counts as outside.
    Viewport none = Viewport::fit(0, 600);
    EXPECT_FALSE(none.containsWindowPoint({0, 0}));
}

TEST(Camera, ScreenAndWorldConvertBothWays) {
    Runtime rt;
    GameObject* o = rt.createObject("Main Camera");
    auto* cam = o->addComponent<Camera>();
    o->transform.setLocalPosition({2, 1, -10});
    // The size is half the visible height: 10 units over 720 pixels give 72 pixels a unit.
    cam->orthographicSize = 5;
    const Vec2 canvas{1280, 720};  // 72 pixels per world unit
    struct Point {
        Vec2 screen;
        float worldX, worldY;
    };
    // Screen y grows downwards and world y upwards. The point (712, 432) is 72 pixels right of and
    // 72 below the centre, so one unit each way from (2, 1) leads to (3, 0).
    const Point points[] = {
        {{640, 360}, 2, 1},                        // centre: the camera's position
        {{0, 0}, 2 - 5 * 1280.0f / 720, 6},        // top left
        {{1280, 720}, 2 + 5 * 1280.0f / 720, -4},  // bottom right
        {{712, 432}, 3, 0},
    };
    for (const Point& p : points) {
        Vec3 w = cam->screenToWorld(p.screen, canvas);
        EXPECT_NEAR(w.x, p.worldX, 1e-4);
        EXPECT_NEAR(w.y, p.worldY, 1e-4);
        // The result lies on the plane z = 0, although the camera stands at z = -10.
        EXPECT_FLOAT_EQ(w.z, 0);
        Vec2 s = cam->worldToScreen({p.worldX, p.worldY, 0}, canvas);
        EXPECT_NEAR(s.x, p.screen.x, 1e-3);
        EXPECT_NEAR(s.y, p.screen.y, 1e-3);
    }
    cam->orthographicSize = 4;  // narrow screens: a closer view
    // 720 / (2 * 4) = 90, so the right edge, 640 pixels from the centre, is about 7.11 units away.
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(canvas), 90);
    EXPECT_NEAR(cam->canvasToWorld({1280, 360}).x, 2 + 4 * 1280.0f / 720, 1e-4);
}

TEST(Camera, MainIsTheFirstActiveEnabledCamera) {
    Runtime rt;
    EXPECT_EQ(Camera::main(), nullptr);
    // Both unusable cameras are created before the live one, so going by creation order alone
    // would pick the wrong one. One is a disabled component, the other sits on an inactive object.
    GameObject* off = rt.createObject("off");
    off->addComponent<Camera>()->setEnabled(false);
    GameObject* hidden = rt.createObject("hidden");
    hidden->addComponent<Camera>();
    hidden->setActive(false);
    GameObject* live = rt.createObject("live");
    auto* cam = live->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
}

TEST(Screen, SizeBelongsToTheRun) {
    {
        // The inner block ends this run before the next begins, which must start from 720 again
        // and not from 768.
        Runtime rt;
        EXPECT_EQ(Screen::width(), 1280);
        Screen::setSize(1024, 768);
        EXPECT_EQ(Screen::width(), 1024);
        EXPECT_EQ(Screen::height(), 768);
        // One bad dimension rejects the whole call: the height stays 768 although 10 by itself is
        // a positive size.
        Screen::setSize(0, 10);  // ignored
        EXPECT_EQ(Screen::height(), 768);
    }
    Runtime next;
    EXPECT_EQ(Screen::height(), 720);
}

}  // namespace
}  // namespace hg
