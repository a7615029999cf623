#pragma once
// The one sphere query of the game's units, strikes and missiles: the objects whose colliders
// meet a sphere. The list belongs to the caller, so no query clears another caller's result;
// each call replaces the list's contents and keeps its storage, so a caller that keeps its list
// allocates only while the list grows.
#include <vector>

#include "platform/math.hpp"

namespace hg {

class GameObject;
class TagName;

// The object of every collider whose shape meets the sphere (triggers included), one entry per
// collider (an object with several colliders in range is listed several times), in the order
// the physics world reports them.
void objectsInSphere(const Vec3& centre, float radius, std::vector<GameObject*>& out);

// The same, keeping only the entries whose object carries `tag`.
void objectsInSphere(const Vec3& centre, float radius, const TagName& tag,
                     std::vector<GameObject*>& out);

}  // namespace hg
