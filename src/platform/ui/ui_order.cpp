#include "platform/ui/ui_order.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

bool isCanvas(const GameObject& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->enabled();
}

void collectCanvases(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (isCanvas(o)) {
        out.push_back(&o);
        return;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) collectCanvases(*o.childAt(i), out);
}

void collectTree(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collectTree(*o.childAt(i), out);
}

}  // namespace

std::vector<GameObject*> uiCanvasRoots() {
    std::vector<GameObject*> roots;
    if (!Runtime::exists()) return roots;
    for (const Scene* scene : Runtime::current().loadedScenes()) {
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            collectCanvases(*scene->rootAt(i), roots);
    }
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
        return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
    });
    return roots;
}

std::vector<GameObject*> uiDrawOrder() {
    std::vector<GameObject*> order;
    for (GameObject* root : uiCanvasRoots()) collectTree(*root, order);
    return order;
}

}  // namespace hg
