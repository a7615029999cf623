#pragma once

namespace hg {

class GameObject;
class Runtime;

// Equips the battle scene's unit templates and adds the templates the units clone. Call it once
// the scene's objects exist (after the battlefield and the unit template objects are built, in
// the scene builder). It looks up, inactive ones included:
// - "templates": under it the hero templates "blademan", "pistolman", "bombman", "gunman",
//   "sawman" and the zombie templates "zombie1", "faster", "wolf", "thrower", "ghost",
//   "exploder", "gaint" (a missing one is created), each given its kind's behaviour, a box
//   collider, a kinematic body and, on its child "body", the Animator of its kind and the
//   attackDetecetor; hero templates are tagged "Player", zombie templates left untagged. Then
//   the effect templates "heropieces", "zombiepieces", "bomb", "stone", "explode", "dust",
//   "groundattack", "disappear" and the item templates "Cube1".."Cube5" are added there;
// - "DropItem": given the Droprate, linked to the five item templates;
// - "housedestroy": given ten pieces "p1".."p10" with 2D bodies and a disabled houseCrisp.
void equipUnitTemplates(Runtime& rt);

// Pieces and the (disabled) debris behaviour of the house's debris object.
void equipHouseDebris(Runtime& rt, GameObject* housedestroy);

}  // namespace hg
