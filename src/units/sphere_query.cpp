#include "units/sphere_query.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/physics/physics.hpp"

namespace hg {

void objectsInSphere(const Vec3& centre, float radius, std::vector<GameObject*>& out) {
    out.clear();
    Physics::overlapSphereObjects(centre, radius, out);
}

void objectsInSphere(const Vec3& centre, float radius, const TagName& tag,
                     std::vector<GameObject*>& out) {
    objectsInSphere(centre, radius, out);
    auto untagged = [&tag](const GameObject* o) { return !o->compareTag(tag); };
    out.erase(std::remove_if(out.begin(), out.end(), untagged), out.end());
}

}  // namespace hg
