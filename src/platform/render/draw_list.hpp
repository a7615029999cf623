#pragma once
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {

// One world sprite, ready to draw: a rectangle of window pixels turned about its centre.
struct SpriteDraw {
    std::string sprite;
    Vec2 centre;      // window pixels
    Vec2 size;        // window pixels, before turning
    float angle = 0;  // degrees, counter-clockwise as seen on screen
    bool flipX = false;
    bool flipY = false;
    Color color;
    int frame = 0;  // animation frame index
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vec3 worldPosition;  // where its object stands
    ObjectHandle object;
};

// One UI element, ready to draw: a quad (image or plain colour) or a text.
struct UiDraw {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    Vec2 centre;        // window pixels
    Vec2 size;          // window pixels
    Vec2 canvasCentre;  // the same on the reference canvas
    Vec2 canvasSize;
    Color color;
    std::string sprite;  // quads; empty: plain colour
    Image::FillMethod fillMethod = Image::FillMethod::None;
    float fillAmount = 1;
    bool fillClockwise = true;
    std::string text;    // texts
    float fontSize = 0;  // window pixels
    Text::Align alignment = Text::Align::Centre;
    ObjectHandle object;
};

// A frame's picture as plain data: the world inside the letterboxed canvas area, then the UI
// over it. Back ends draw the lists in order; tests inspect them.
struct DrawList {
    Viewport viewport;                // where the canvas lies in the window; the rest is bars
    std::vector<SpriteDraw> sprites;  // by sorting layer, then order, then higher y first
    std::vector<UiDraw> ui;           // canvases by sortOrder, then hierarchy order
};

// The live sprites and UI of the loaded scenes. Sprites entirely outside the camera's view are
// left out; without a camera no world is drawn. Sprites that tie on layer, order and height
// are drawn in the order they became visible.
DrawList buildDrawList(const Camera* camera, const Vec2& windowSize);
// The same into `list`, whose vectors and strings keep their room (a window's frame reuses one).
void buildDrawList(const Camera* camera, const Vec2& windowSize, DrawList& list);

}  // namespace hg
