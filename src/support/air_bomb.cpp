/*
 * Turns a falling bomb into a burst when it touches the ground. start() settles the effect
 * template and the house position; the collision handler then shows the effect, hurts the enemies
 * in range and removes the bomb. Contacts with objects not named as the ground are ignored.
 */
#include "support/air_bomb.hpp"

#include <cmath>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"
#include "support/support_lookup.hpp"
#include "units/sphere_query.hpp"

namespace hg {
namespace {
constexpr float kBurstRadius = 0.5f;
constexpr float kExplosionLife = 1.2f;
constexpr float kHouseMargin = 1.0f;  // no blast is drawn closer to the house than this
}  // namespace

void airBomb::start() {
    if (!explode) explode = GameObject::find(objname::explode);
    GameObject* house = GameObject::find(objname::basement);
    if (!house) {
        Runtime::current().destroy(gameObject());
        return;
    }
    basePos = house->transform.position();
}

void airBomb::onCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->name() != objname::ground) return;
    Runtime& rt = Runtime::current();
    Vec3 here = transform().position();
    GameObject* blast = explode ? rt.instantiate(*explode.get(), here, Quat::identity()) : nullptr;
    std::vector<GameObject*> found;
    objectsInSphere(here, kBurstRadius, found);
    // With the house at x = -5, a blast at -4.2 is hidden because it lies left of -4. The enemies
    // in range are hurt all the same.
    if (blast && blast->transform.position().x < basePos.x + kHouseMargin) blast->setActive(false);
    int amount = static_cast<int>(std::lround(damage));
    for (GameObject* o : found) {
        if (o->compareTag(tagname::enemy)) o->sendMessage(msgname::hurt, amount);
    }
    playStrikeSfx("explosion");
    if (blast) rt.destroy(blast, kExplosionLife);
    rt.destroy(gameObject());
}

}  // namespace hg
