/*
 * Converts points between window pixels, the reference canvas and world units, and finds the
 * camera to do it with. A window point passes through Viewport::windowToCanvas and then a Camera
 * conversion against the canvas size; drawing takes the opposite path. The window size is kept in
 * the current Runtime, and without one Screen answers with the reference size. Conversions that
 * divide first test for an empty window or a zero factor.
 */
#include "platform/camera.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace hg {
namespace {

// The window size of one run, kept with the runtime so that runs do not share it.
struct ScreenState : RuntimeSystem {
    int width = static_cast<int>(ReferenceCanvas::width);
    int height = static_cast<int>(ReferenceCanvas::height);
};

}  // namespace

// --- Viewport ----------------------------------------------------------------------------

Viewport Viewport::fit(float windowWidth, float windowHeight) {
    Viewport v;
    v.window = {windowWidth, windowHeight};
    if (windowWidth <= 0 || windowHeight <= 0) {
        v.scale = 0;
        return v;
    }
    // The smaller ratio wins, so the whole canvas fits: a 1920 × 1200 window gives min(1.5, 1.67)
    // = 1.5 and origin (0, 60), leaving 60-pixel bars above and below.
    v.scale =
        std::min(windowWidth / ReferenceCanvas::width, windowHeight / ReferenceCanvas::height);
    v.origin = {(windowWidth - ReferenceCanvas::width * v.scale) * 0.5f,
                (windowHeight - ReferenceCanvas::height * v.scale) * 0.5f};
    return v;
}

Vec2 Viewport::windowToCanvas(const Vec2& p) const {
    if (scale <= 0) return {};
    return {(p.x - origin.x) / scale, (p.y - origin.y) / scale};
}

Vec2 Viewport::canvasToWindow(const Vec2& p) const {
    return {origin.x + p.x * scale, origin.y + p.y * scale};
}

bool Viewport::containsWindowPoint(const Vec2& p) const {
    Vec2 c = windowToCanvas(p);
    // The scale is tested too, because windowToCanvas returns a default point for an empty window.
    // Right and bottom edges are exclusive.
    return scale > 0 && c.x >= 0 && c.y >= 0 && c.x < ReferenceCanvas::width &&
           c.y < ReferenceCanvas::height;
}

// --- Screen ------------------------------------------------------------------------------

int Screen::width() {
    return Runtime::exists() ? Runtime::current().system<ScreenState>().width
                             : static_cast<int>(ReferenceCanvas::width);
}

int Screen::height() {
    return Runtime::exists() ? Runtime::current().system<ScreenState>().height
                             : static_cast<int>(ReferenceCanvas::height);
}

void Screen::setSize(int width, int height) {
    // A non-positive size is ignored and the last good one stays.
    if (!Runtime::exists() || width <= 0 || height <= 0) return;
    ScreenState& s = Runtime::current().system<ScreenState>();
    s.width = width;
    s.height = height;
}

// --- PanLimits ---------------------------------------------------------------------------

void PanLimits::range(float halfWidth, float& lo, float& hi) const {
    // With the default limits, a half width of 8 allows centres from -1 to 1; a half width of 10
    // gives lo = 1, hi = -1, so no pan.
    lo = leftEnd - margin + halfWidth;
    hi = rightEnd + margin - halfWidth;
}

// --- Camera ------------------------------------------------------------------------------

Camera* Camera::main() {
    if (!Runtime::exists()) return nullptr;
    Camera* found = nullptr;
    for (const Scene* scene : Runtime::current().loadedScenes()) {
        scene->visit(
            [&](GameObject& o) {
                Camera* c = o.getComponent<Camera>();
                if (c && c->isActiveAndEnabled()) found = c;
                return found == nullptr;
            },
            true);
        // Without this exit a camera in a later scene would replace the one found.
        if (found) break;
    }
    return found;
}

Vec3 Camera::position() const { return gameObject() ? transform().position() : Vec3{}; }

float Camera::pixelsPerUnit(const Vec2& screenSize) const {
    return orthographicSize > 0 ? screenSize.y / (2.0f * orthographicSize) : 0.0f;
}

float Camera::halfWidth(const Vec2& screenSize) const {
    return screenSize.y > 0 ? orthographicSize * screenSize.x / screenSize.y : 0.0f;
}

Vec3 Camera::screenToWorld(const Vec2& p, const Vec2& screenSize) const {
    float ppu = pixelsPerUnit(screenSize);
    if (ppu <= 0) return position();
    Vec3 c = position();
    // Screen y grows downwards and world y upwards, hence the minus. At 72 pixels per unit and a
    // camera at the origin, canvas point (1000, 180) becomes (5, 2.5).
    return {c.x + (p.x - screenSize.x * 0.5f) / ppu, c.y - (p.y - screenSize.y * 0.5f) / ppu, 0.0f};
}

Vec2 Camera::worldToScreen(const Vec3& w, const Vec2& screenSize) const {
    float ppu = pixelsPerUnit(screenSize);
    Vec3 c = position();
    return {screenSize.x * 0.5f + (w.x - c.x) * ppu, screenSize.y * 0.5f - (w.y - c.y) * ppu};
}

}  // namespace hg
