#include "units/sphere_query.hpp"

#include "platform/game_object.hpp"
#include "platform/physics/physics.hpp"

namespace hg {

void objectsInSphere(const Vec3& centre, float radius, std::vector<GameObject*>& out) {
    out.clear();
    Physics::overlapSphereObjects(centre, radius, out);
}

void objectsInSphere(const Vec3& centre, float radius, const TagName& tag,
                     std::vector<GameObject*>& out) {
    // The physics world indexes colliders by tag, so only objects of that tag are read.
    Physics::overlapSphereTagged(centre, radius, tag, out);
}

}  // namespace hg
