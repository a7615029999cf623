// Look-ups of objects by name and tag over the loaded scenes (the active one, then the
// persistent one), in scene order: depth first, each object before its children.
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace hg {
namespace {

// Visits the objects of one tree depth first (only active ones when asked); false from the
// visitor stops the walk, and the walk then answers false.
template <class Visit>
bool walkTree(GameObject& o, Visit& visit, bool activeOnly) {
    if (activeOnly && !o.activeInHierarchy()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (!walkTree(*o.childAt(i), visit, activeOnly)) return false;
    }
    return true;
}

template <class Visit>
bool walkScene(const Scene& scene, Visit& visit, bool activeOnly) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        if (!walkTree(*scene.rootAt(i), visit, activeOnly)) return false;
    }
    return true;
}

}  // namespace

std::array<const Scene*, 2> Runtime::loadedScenes() const {
    return {activeScene_.get(), persistentScene_.get()};
}

template <class Visit>
void Runtime::walkLoaded(Visit& visit, bool activeOnly) const {
    if (walkScene(*activeScene_, visit, activeOnly))
        walkScene(*persistentScene_, visit, activeOnly);
}

// Objects of the name are listed by name; only when two or more of them are active in the
// loaded scenes does the scene order decide, by a walk.
GameObject* Runtime::find(std::string_view name) const {
    const std::vector<GameObject*>* named = GameObject::objectsNamed(name);
    if (!named) return nullptr;
    GameObject* only = nullptr;
    for (GameObject* o : *named) {
        bool loaded = o->scene_ == activeScene_.get() || o->scene_ == persistentScene_.get();
        if (!o->activeInHierarchy_ || !loaded) continue;
        if (only) return findByWalk(name);
        only = o;
    }
    return only;
}

GameObject* Runtime::findByWalk(std::string_view name) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    };
    walkLoaded(visit, true);
    return found;
}

GameObject* Runtime::findIncludingInactive(const std::string& name) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (!o.isDestroyed() && o.name() == name) found = &o;
        return found == nullptr;
    };
    walkLoaded(visit, false);
    return found;
}

// Tags are compared by number; a tag no object was ever given matches nothing.
GameObject* Runtime::findWithTag(const std::string& tag) const {
    std::uint32_t id = 0;
    if (!TagName::lookUp(tag, id)) return nullptr;
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.tagId_ == id) found = &o;
        return found == nullptr;
    };
    walkLoaded(visit, true);
    return found;
}

std::vector<GameObject*> Runtime::findObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    std::uint32_t id = 0;
    if (!TagName::lookUp(tag, id)) return out;
    auto visit = [&](GameObject& o) {
        if (o.tagId_ == id) out.push_back(&o);
        return true;
    };
    walkLoaded(visit, true);
    return out;
}

}  // namespace hg
