#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/block_pool.hpp"

namespace hg {

class GameObject;
class Runtime;

// Owned objects in order: a scene's roots, an object's children. The arrays of the small lists
// (a clone's children) come from the block pool.
using ObjectList =
    std::vector<std::unique_ptr<GameObject>, PoolAllocator<std::unique_ptr<GameObject>>>;

// A loaded scene: its name and its root objects, in order.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    std::size_t rootCount() const { return roots_.size(); }
    GameObject* rootAt(std::size_t i) const { return roots_[i]; }

    // Visits every object depth first in scene order; return false from the visitor to stop.
    bool visit(const std::function<bool(GameObject&)>& visitor, bool activeOnly) const;

    // Roots are only ever added at the end, and each carries its place in the order of adding,
    // so that the one to take out is found by halving instead of a walk over every root: a
    // crowd's battle removes dozens of missiles and effects a step from thousands of roots.
    void appendRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> takeRoot(const GameObject* object);  // nullptr: not a root here

private:
    friend class GameObject;
    friend class Runtime;
    std::string name_;
    // Owned (appendRoot and takeRoot pass the ownership), but plain pointers, so that taking
    // one out of thousands moves the rest in one copy of memory instead of one by one.
    std::vector<GameObject*> roots_;
};

// Builds a scene's objects; registered by name with the runtime.
using SceneBuilder = std::function<void(Runtime&)>;

}  // namespace hg
