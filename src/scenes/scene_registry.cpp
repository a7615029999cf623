#include "scenes/scene_registry.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {

void registerGameScenes(Runtime& runtime) {
    runtime.registerScene("MainMenu", [](Runtime& rt) { rt.createObject("Main Camera"); });
    runtime.registerScene("Game", [](Runtime& rt) { rt.createObject("Main Camera"); });
}

}  // namespace hg
