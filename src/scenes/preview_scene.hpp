#pragma once

namespace hg {

class Runtime;

// "Preview": a stand-alone scene that plays the game's effects on the number keys 1 to 6 (jump,
// explosion, coin, power-up, game over, laser), each with its sound and a sprite animation;
// a row of buttons under the stands says which key plays what and plays it on a tap.
void buildPreviewScene(Runtime& rt);

}  // namespace hg
