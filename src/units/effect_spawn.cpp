/*
 * Puts short-lived copies of effect templates into the scene, each one scheduled for removal as
 * soon as it is made.
 */
#include "units/effect_spawn.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {

void spawnEffect(const Handle<GameObject>& effect, const Vec3& at, float lifeSeconds) {
    GameObject* original = effect.get();
    if (!original) return;
    Runtime& rt = Runtime::current();
    rt.destroy(rt.instantiate(*original, at, Quat::identity()), lifeSeconds);
}

}  // namespace hg
