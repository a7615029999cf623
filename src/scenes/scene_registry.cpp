/*
 * Ties each scene name to the function that builds it; the builders are only handed over here, and
 * none is called during registration.
 */
#include "scenes/scene_registry.hpp"

#include "platform/runtime.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/preview_scene.hpp"
#include "state/scene_names.hpp"

namespace hg {

void registerGameScenes(Runtime& runtime) {
    runtime.registerScene(scenename::MainMenu, buildMainMenuScene);
    runtime.registerScene(scenename::Game, buildGameScene);
    runtime.registerScene(scenename::Preview, buildPreviewScene);  // --preview only
}

}  // namespace hg
