#pragma once
#include <array>

#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Runtime;

// The templates the units clone besides themselves.
struct EffectTemplates {
    Handle<GameObject> explode;               // the blast effect (also the exploder's FX)
    std::array<Handle<GameObject>, 5> cubes;  // the item templates "Cube1".."Cube5"
};

// Adds "heropieces", "zombiepieces", "bomb", "stone", "explode", "dust", "groundattack",
// "disappear" and "Cube1".."Cube5" under `templates`, from x = `firstX` on, `spacing` apart.
EffectTemplates buildEffectTemplates(Runtime& rt, GameObject* templates, float firstX,
                                     float spacing);

// Puts the Droprate on the scene object "DropItem" with the five item templates.
void equipDropItem(GameObject* dropItem, const EffectTemplates& made);

}  // namespace hg
