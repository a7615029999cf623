#pragma once
#include <string>

#include "platform/math.hpp"

// Small scene helpers the deploy buttons and the strikes share.
namespace hg {

class GameObject;
class Transform;

// The first object of that name in the loaded scenes, inactive ones included (find() sees
// active objects only, and the panels wait inactive until they are opened).
GameObject* findIncludingInactive(const std::string& name);

// Moves by a vector along the object's own axes (its rotation, not its scale).
void moveAlongOwnAxes(Transform& transform, const Vec3& delta);

// The sound effects of the strikes, through the game service.
void playStrikeSfx(const std::string& name);
void stopStrikeSound(const std::string& name);

}  // namespace hg
