#pragma once
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/runtime.hpp"

namespace hg {

// The reference canvas every screen is laid out on, in canvas pixels (y grows downwards).
struct ReferenceCanvas {
    static constexpr float width = 1280.0f;
    static constexpr float height = 720.0f;
    static Vec2 size() { return {width, height}; }
};

// Where the reference canvas sits in a window: scaled by one factor to fit, centred, with bars
// along the two sides that are too long. Nothing is stretched.
struct Viewport {
    float scale = 1;  // window pixels per canvas pixel
    Vec2 origin;      // window position of the canvas's top-left corner
    Vec2 window;      // the window size it was fitted to

    static Viewport fit(float windowWidth, float windowHeight);
    Vec2 windowToCanvas(const Vec2& windowPoint) const;
    Vec2 canvasToWindow(const Vec2& canvasPoint) const;
    bool containsWindowPoint(const Vec2& windowPoint) const;  // false on the bars
    Vec2 canvasSizeInWindow() const {
        return {ReferenceCanvas::width * scale, ReferenceCanvas::height * scale};
    }
};

// The window's size in pixels as the game sees it (the window back end keeps it current;
// headless runs keep the reference size).
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
};

// Limits of the horizontal camera pan: the camera may move until the view's edge is `margin`
// world units beyond either end; a view wider than the whole stretch does not pan.
struct PanLimits {
    float leftEnd = -7.5f;  // x of the left-most thing to keep reachable (the house)
    float rightEnd = 7.5f;  // x of the right-most (the enemy base)
    float margin = 1.5f;
    // The allowed camera centres for a view of that half width; lo > hi means no pan.
    void range(float halfWidth, float& lo, float& hi) const;
};

// An orthographic camera looking down -z at the world from its object's position. It shows
// 2 × orthographicSize world units of height; the width follows the view's aspect.
// Screen points are pixels of a view of the given size, origin at the top left, y down.
class Camera final : public Cloneable<Camera, Component> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Camera;
    ComponentKind kind() const override { return kKind; }
    float orthographicSize = 5.0f;  // half the visible height in world units

    // The first active, enabled camera of the loaded scenes in look-up order, or nullptr.
    static Camera* main();

    Vec3 position() const;
    float pixelsPerUnit(const Vec2& screenSize) const;
    // A screen point to the world plane z = 0, and a world point to the screen (z ignored).
    Vec3 screenToWorld(const Vec2& screenPoint, const Vec2& screenSize) const;
    Vec2 worldToScreen(const Vec3& worldPoint, const Vec2& screenSize) const;
    // The same against the reference canvas, where the world is drawn.
    Vec3 canvasToWorld(const Vec2& canvasPoint) const {
        return screenToWorld(canvasPoint, ReferenceCanvas::size());
    }
    Vec2 worldToCanvas(const Vec3& worldPoint) const {
        return worldToScreen(worldPoint, ReferenceCanvas::size());
    }
    // Half the visible width in world units for a view of that size.
    float halfWidth(const Vec2& screenSize) const;
};

}  // namespace hg
