#pragma once
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace hg {

class GameObject;

// Clones an effect template (a burst, dust, a slam) at a point with no rotation and removes the
// clone `lifeSeconds` of game time later. A template that is gone makes nothing.
void spawnEffect(const Handle<GameObject>& effect, const Vec3& at, float lifeSeconds);

}  // namespace hg
