#pragma once
#include "platform/math.hpp"

namespace hg {

class GameObject;

// Vertical throw force for a target `enemyDis` away: |enemyDis × 100| within 100..300, so a
// target 1 unit away or nearer gets 100 and one 3 units or farther 300.
float throwForce(float enemyDis);

// Throws a clone of a missile template (bomb, stone): cloned at `from` with no rotation, lifted
// by `lift` in its own frame, made dynamic, pushed by (forceX, throwForce, 0) at the world point
// (-0.1, 0, 0), and removed 2 s later whether it burst or not. Returns the clone.
GameObject* throwMissile(const GameObject& missile, const Vec3& from, float lift, float forceX,
                         float enemyDis);

}  // namespace hg
