/*
 * Keeps a scene's roots in the order of adding and walks the trees under them. Each added root
 * gets a rising number, by which removal finds it with a binary search; erasing leaves the rest
 * sorted.
 */
#include "platform/scene.hpp"

#include "platform/game_object.hpp"

#include <algorithm>
#include <cstdint>

namespace hg {
namespace {
std::uint64_t nextRootOrder = 1;  // across scenes: an object may move to the persistent one

bool visitTree(GameObject& o, const std::function<bool(GameObject&)>& visitor, bool activeOnly) {
    // True skips an inactive object's whole subtree but lets the walk go on to its siblings.
    if (activeOnly && !o.activeInHierarchy()) return true;
    if (!visitor(o)) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (!visitTree(*o.childAt(i), visitor, activeOnly)) return false;
    }
    return true;
}
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() {
    for (GameObject* root : roots_) delete root;
}

bool Scene::visit(const std::function<bool(GameObject&)>& visitor, bool activeOnly) const {
    // The size is read anew each turn, so roots appended by the visitor are visited too.
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (!visitTree(*roots_[i], visitor, activeOnly)) return false;
    }
    return true;
}

void Scene::appendRoot(std::unique_ptr<GameObject> object) {
    object->rootOrder_ = nextRootOrder++;
    // Stored before the release: if growing the list throws, the unique_ptr still owns the object.
    roots_.push_back(object.get());
    object.release();  // the list holds it now
}

std::unique_ptr<GameObject> Scene::takeRoot(const GameObject* object) {
    auto at = std::lower_bound(
        roots_.begin(), roots_.end(), object->rootOrder_,
        [](const GameObject* root, std::uint64_t order) { return root->rootOrder_ < order; });
    // Among orders 3, 7, 9, a search for 5 stops at 7, so the pointer must match too.
    if (at == roots_.end() || *at != object) {
        // Not placed by appendRoot: found by a walk from the back, where new roots are.
        auto back = std::find_if(roots_.rbegin(), roots_.rend(),
                                 [&](const GameObject* root) { return root == object; });
        if (back == roots_.rend()) return nullptr;
        // A reverse iterator's base() lies one place past its element, hence the extra step.
        at = std::next(back).base();
    }
    std::unique_ptr<GameObject> owned(*at);
    roots_.erase(at);
    return owned;
}

}  // namespace hg
