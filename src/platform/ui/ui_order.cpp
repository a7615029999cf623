#include "platform/ui/ui_order.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/render/draw_registry.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

bool isCanvas(const GameObject& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->enabled();
}

// The topmost canvases: a live object whose first Canvas is enabled, under no other such object.
bool isCanvasRoot(const GameObject& o) {
    if (!o.activeInHierarchy() || !isCanvas(o)) return false;
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        if (isCanvas(*p)) return false;
    }
    return true;
}

std::size_t indexAmongSiblings(const GameObject& o) {
    if (const GameObject* p = o.parent()) {
        for (std::size_t i = 0; i < p->childCount(); ++i) {
            if (p->childAt(i) == &o) return i;
        }
        return 0;
    }
    const Scene* scene = o.scene();
    for (std::size_t i = 0; scene && i < scene->rootCount(); ++i) {
        if (scene->rootAt(i) == &o) return i;
    }
    return 0;
}

// Where an object stands in a walk of the loaded scenes: its scene's place, then the sibling
// places from the root down; comparing two such paths compares the places in the walk.
std::vector<std::size_t> scenePath(const GameObject& o) {
    std::vector<std::size_t> path;
    for (const GameObject* p = &o; p; p = p->parent()) path.push_back(indexAmongSiblings(*p));
    std::size_t sceneIndex = 0;
    auto scenes = Runtime::current().loadedScenes();
    while (sceneIndex < scenes.size() && scenes[sceneIndex] != o.scene()) ++sceneIndex;
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

void collectTree(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collectTree(*o.childAt(i), out);
}

}  // namespace

// From the runtime's live canvases; only roots that tie on sortOrder need their scene places.
std::vector<GameObject*> uiCanvasRoots() {
    struct Root {
        GameObject* object;
        int sortOrder;
        std::vector<std::size_t> path;
    };
    std::vector<Root> roots;
    if (DrawRegistry* registry = DrawRegistry::current()) {
        for (Canvas* c : registry->canvases()) {
            GameObject* o = c->gameObject();
            if (o->getComponent<Canvas>() == c && isCanvasRoot(*o))
                roots.push_back({o, c->sortOrder, {}});
        }
    }
    for (Root& r : roots) {
        for (const Root& other : roots) {
            if (&other != &r && other.sortOrder == r.sortOrder) r.path = scenePath(*r.object);
        }
    }
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return a.path < b.path;
    });
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const Root& r : roots) out.push_back(r.object);
    return out;
}

std::vector<GameObject*> uiDrawOrder() {
    std::vector<GameObject*> order;
    uiDrawOrder(order);
    return order;
}

void uiDrawOrder(std::vector<GameObject*>& order) {
    order.clear();
    for (GameObject* root : uiCanvasRoots()) collectTree(*root, order);
}

}  // namespace hg
