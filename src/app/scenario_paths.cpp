/*
 * Resolves the object paths that scripts write into objects of the loaded scenes. A path is cut
 * into names once, then every visited object is tested against it from its own name upwards, while
 * objects below the templates root are passed over. Picking builds on matching and only adds the
 * preference for an active object.
 */
#include "app/scenario_paths.hpp"

#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace hg {
namespace {

// "a/b/name" as its parts.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        parts.push_back(
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Ancestors between two named parts may be skipped: "a/c" matches c in a/b/c, since the climb from
// b goes on until it meets a. A single name leaves the loop unrun, so the object's own name
// decides.
bool matchesPath(const GameObject& o, const std::vector<std::string>& parts) {
    if (parts.empty() || o.name() != parts.back()) return false;
    const GameObject* at = o.parent();
    for (std::size_t i = parts.size() - 1; i-- > 0;) {
        while (at && at->name() != parts[i]) at = at->parent();
        if (!at) return false;
        at = at->parent();
    }
    return true;
}

}  // namespace

bool underTemplates(const GameObject& object) {
    for (const GameObject* p = &object; p; p = p->parent()) {
        if (!p->parent() && p->name() == "templates") return true;
    }
    return false;
}

// Repeats because a clone of a clone carries the suffix twice: "x (Clone) (Clone)" becomes "x".
std::string baseName(const std::string& name) {
    const std::string suffix = " (Clone)";
    std::string n = name;
    while (n.size() >= suffix.size() &&
           n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
        n.erase(n.size() - suffix.size());
    return n;
}

std::vector<GameObject*> matchPath(const Runtime& runtime, const std::string& path) {
    std::vector<GameObject*> out;
    const bool byTag = path.rfind("tag:", 0) == 0;
    const std::string tag = byTag ? path.substr(4) : std::string();
    const std::vector<std::string> parts = byTag ? std::vector<std::string>() : splitPath(path);
    for (const Scene* s : runtime.loadedScenes()) {
        s->visit(
            [&](GameObject& o) {
                // Returning true without adding the object leaves it out while the visit goes on.
                if (underTemplates(o)) return true;
                if (byTag ? o.tag() == tag : matchesPath(o, parts)) out.push_back(&o);
                return true;
            },
            false);
    }
    return out;
}

GameObject* pickPath(const Runtime& runtime, const std::string& path) {
    std::vector<GameObject*> found = matchPath(runtime, path);
    for (GameObject* o : found) {
        if (o->activeInHierarchy()) return o;
    }
    return found.empty() ? nullptr : found.front();
}

}  // namespace hg
