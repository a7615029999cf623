#include "platform/scene.hpp"

#include "platform/game_object.hpp"

namespace hg {
namespace {
bool visitTree(GameObject& o, const std::function<bool(GameObject&)>& visitor, bool activeOnly) {
    if (activeOnly && !o.activeInHierarchy()) return true;
    if (!visitor(o)) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (!visitTree(*o.childAt(i), visitor, activeOnly)) return false;
    }
    return true;
}
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

bool Scene::visit(const std::function<bool(GameObject&)>& visitor, bool activeOnly) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (!visitTree(*roots_[i], visitor, activeOnly)) return false;
    }
    return true;
}

}  // namespace hg
