#pragma once
#include <vector>

namespace hg {

class GameObject;

// Root objects of the screen-space UI: the topmost active objects carrying an enabled Canvas,
// from the loaded scenes, by sortOrder (ties keep scene order). A Canvas inside another
// canvas's tree is drawn as part of that tree.
std::vector<GameObject*> uiCanvasRoots();

// Every active object of those canvases in draw order: canvases by sortOrder, each tree depth
// first with a parent before its children and earlier siblings first. Later entries lie on top.
std::vector<GameObject*> uiDrawOrder();
void uiDrawOrder(std::vector<GameObject*>& order);  // the same into `order`, keeping its room

// The rectangle an object covers on the canvas, in canvas pixels: its own UiRect, else the
// nearest ancestor's, else (and for a canvas root) the whole reference canvas.
struct UiBox {
    float centreX = 0, centreY = 0, width = 0, height = 0;
    bool contains(float x, float y) const;  // half-open, so shared edges belong to one rect
};
UiBox uiBoxOf(const GameObject& object);

}  // namespace hg
