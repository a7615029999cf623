#pragma once

// Builders of the deployment and support parts of the battle scene "Game".
namespace hg {

class GameObject;
class Runtime;

// The strike vehicles "plane" (-12, 3.5, 0), "tank" parked at (-40, 0, 0) with its child
// "tanksmoke", and "wind" (10, 2.5, 0), with their sprites and trigger colliders, under
// `worldRoot` (nullptr: the scene root); and, under "templates" (made when missing), the air
// bomb "airbomb", the tank shell "tankfire" and the tank's hit effect "tankhit".
// Call it after the unit templates are built, so the templates line up after theirs.
void buildSupportObjects(Runtime& rt, GameObject* worldRoot);

// The deploy bar "deployBar" along the bottom of the 1280 x 720 canvas with the nine buttons
// "h1".."h5", "s1".."s3" and "superBox": each an image with the IconHero behaviour, its price
// (superBox: its box count, the first label inside it), portrait, cool-down mask "iconmask" and,
// for the locked ones, the lock images "lock1".."lock6" and "locksupport". Returns the bar; the
// scene builder hands its lock images to the top bar.
GameObject* buildDeployButtons(Runtime& rt, GameObject* canvasParent);

// Gives every deploy button of the scene the tip panel and the super support panel (either may
// be nullptr). Without it the buttons look for objects named "PanelTip" and
// "PanelConfirmSupport" when they start.
void assignDeployPanels(Runtime& rt, GameObject* panelTip, GameObject* panelConfirmSupport);

}  // namespace hg
