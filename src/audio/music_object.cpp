#include "audio/music_object.hpp"

#include "audio/music_script.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"

namespace hg {

GameObject* addMusicObject(Runtime& rt) {
    // Every source sits here. On the cameras' plane (z = 10), so the distance the sounds fade
    // with is only how far the battle camera has panned, a few units of the sources' 50.
    GameObject* music = rt.createObject(objname::music);
    music->transform.setLocalPosition(Vec3{0, 0, 10});
    music->addComponent<musicScript>();
    return music;
}

}  // namespace hg
