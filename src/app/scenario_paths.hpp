#pragma once
#include <string>
#include <vector>

#include "platform/game_object.hpp"

namespace hg {

class Runtime;

// Objects matching a path ("name", "a/b/name" matched from the end, or "tag:TAG"), over the
// loaded scenes, active or not, templates left out; in scene order.
std::vector<GameObject*> matchPath(const Runtime& runtime, const std::string& path);
// The first active match, else the first match; nullptr when nothing matches.
GameObject* pickPath(const Runtime& runtime, const std::string& path);

// Whether the object lies under the scene object "templates", which scripts never see.
bool underTemplates(const GameObject& object);
// An object's name with a clone's suffix taken off.
std::string baseName(const std::string& name);

// The first component of that type on the object or below it, depth first.
template <class T>
T* firstBelow(GameObject& object) {
    if (T* t = object.getComponent<T>()) return t;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (T* t = firstBelow<T>(*object.childAt(i))) return t;
    }
    return nullptr;
}

}  // namespace hg
