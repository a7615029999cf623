#pragma once

namespace hg {

class GameObject;
class Runtime;

// The scene object "music" with its musicScript, at the root of the scene being built. Both
// scenes carry one, so that whichever the game service object is first created in finds it;
// the first to start survives scene loads and any later one removes itself.
GameObject* addMusicObject(Runtime& rt);

}  // namespace hg
