#include "scenes/scene_registry.hpp"

#include "platform/runtime.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/preview_scene.hpp"

namespace hg {

void registerGameScenes(Runtime& runtime) {
    runtime.registerScene("MainMenu", buildMainMenuScene);
    runtime.registerScene("Game", buildGameScene);
    runtime.registerScene("Preview", buildPreviewScene);  // --preview only
}

}  // namespace hg
