#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace hg {

class GameObject;
class Runtime;

// Points the way to the enemy base while no part of it is in view: an arrow at the right edge
// of the screen, at the base's height, that bobs towards it. It hides as soon as the base can
// be seen, whether the player panned there or the battle's opening pan did.
class EnemyBaseMarker : public Cloneable<EnemyBaseMarker, Behaviour> {
public:
    Handle<GameObject> base;      // the enemy base "enemy", found at start
    Handle<GameObject> body;      // the pictures, shown only while the base is out of view
    float baseHalfWidth = 1.25f;  // world units from the base's centre to its left side
    float baseMidHeight = 1.5f;   // world units above the base's feet where the arrow points
    float edgeInset = 60.0f;      // canvas pixels from the right edge to the marker's centre
    float bobPixels = 6.0f;       // how far the arrow bobs towards the base

    // Whether some part of the base shows on the canvas now.
    bool baseInView() const;

    void start() override;
    void lateUpdate() override;
};

// The marker's object "EnemyBaseMarker" on the battle's HUD canvas: a small picture of the base
// and an arrow pointing right.
GameObject* addEnemyBaseMarker(Runtime& rt, GameObject* canvas);

}  // namespace hg
