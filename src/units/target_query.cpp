#include "units/target_query.hpp"

#include "platform/game_object.hpp"
#include "units/unit_physics.hpp"

namespace hg {

int CompareCondition(const Vec3& centre, const GameObject& a, const GameObject& b) {
    float da = Vec3::distance(centre, a.transform.position());
    float db = Vec3::distance(centre, b.transform.position());
    return da > db ? 1 : -1;
}

const std::vector<Candidate>& candidatesAround(const Vec3& centre, float radius) {
    static std::vector<GameObject*> objects;
    static std::vector<Candidate> found;
    objects.clear();
    found.clear();
    overlapSphereObjects(centre, radius, objects);
    for (GameObject* o : objects) found.push_back({o, Vec3::distance(centre, o->transform.position())});
    return found;
}

}  // namespace hg
