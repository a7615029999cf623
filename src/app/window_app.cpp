#include "app/window_app.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/autoplay.hpp"
#include "app/game_app.hpp"
#include "app/save_notice.hpp"
#include "app/scenario_bindings.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

constexpr float kLongestFrame = 0.1f;  // a stall (window dragged, debugger) counts as this much

// The battle controls of the window build: deploy buttons on 1–5, strikes on Q W E, the super
// box on S, the game menu on Space or P; the battle camera pans between the two bases.
InputRouter::Config gameInput() {
    InputRouter::Config c;
    c.shortcuts = {
        {WindowKey::Digit1, objname::h1},     {WindowKey::Digit2, objname::h2},
        {WindowKey::Digit3, objname::h3},     {WindowKey::Digit4, objname::h4},
        {WindowKey::Digit5, objname::h5},     {WindowKey::Q, objname::s1},
        {WindowKey::W, objname::s2},          {WindowKey::E, objname::s3},
        {WindowKey::S, objname::superBox},    {WindowKey::Space, objname::btnGameMenu},
        {WindowKey::P, objname::btnGameMenu},
    };
    c.panScenes = {scenename::Game};
    c.limits.leftEnd = -7.5f;  // the house
    c.limits.rightEnd = 7.5f;  // the enemy base
    // The view may show this much scenery beyond either base: the battle opens at the house with
    // about that much to its left, and the background reaches 7.5 units past each base.
    c.limits.margin = 4.5f;
    return c;
}

// The built-in player joins the run when --autoplay asks for it.
void playAlong(Autoplay& player, Runtime& runtime, const Options& options) {
    player.install(runtime);
    player.setEnabled(options.autoplay);
}

}  // namespace

std::unique_ptr<SdlFrontEnd> openFrontEnd(Runtime& runtime, bool offscreen) {
    SdlFrontEnd::Config config;
    config.offscreen = offscreen;
    config.sound = !offscreen;
    config.input = gameInput();
    std::string error;
    auto fe = SdlFrontEnd::open(runtime, config, error);
    if (!fe) std::fprintf(stderr, "houseguard: %s\n", error.c_str());
    return fe;
}

void enterStartScene(Runtime& runtime, const Options& options) {
    if (!options.level) {
        runtime.loadSceneNow(scenename::MainMenu);
        return;
    }
    ScenarioBindings bindings;
    addGameBindings(bindings);
    if (bindings.enterLevel)
        bindings.enterLevel(*options.level);
    else
        runtime.loadSceneNow(scenename::Game);
}

int runWindow(const Options& options) {
    Runtime runtime;
    prepareRuntime(runtime, options);
    auto fe = openFrontEnd(runtime, false);
    if (!fe) return 1;
    enterStartScene(runtime, options);
    // With --autoplay the built-in player taps along, so a battle can be watched.
    Autoplay player;
    playAlong(player, runtime, options);
    auto last = std::chrono::steady_clock::now();
    while (!runtime.quitRequested()) {
        if (!fe->handleEvents()) {
            runtime.quit(0);
            break;
        }
        // A phone may end a backgrounded game without warning: what was written so far is saved.
        if (fe->wentToBackground()) runtime.prefs().save();
        auto now = std::chrono::steady_clock::now();
        float seconds = std::min(kLongestFrame, std::chrono::duration<float>(now - last).count());
        last = now;
        fe->beginFrame(seconds);
        player.tick();
        runtime.frame(seconds);
        showSaveNotice(runtime);
        fe->draw();
    }
    int code = runtime.exitCode();
    fe.reset();
    return code;
}

int runScreenshot(const Options& options) {
    Runtime runtime;
    prepareRuntime(runtime, options);
    auto fe = openFrontEnd(runtime, true);
    if (!fe) return 1;
    fe->sprites().setFrameBudget(-1);  // the one drawn frame gets every sprite at its exact size
    enterStartScene(runtime, options);
    Autoplay player;  // with --autoplay, the picture shows a battle the built-in player is fighting
    playAlong(player, runtime, options);
    const int frames = std::max(1, options.frames);
    for (int i = 0; i < frames && !runtime.quitRequested(); ++i) {
        fe->beginFrame(1.0f / 60.0f);
        player.tick();
        runtime.frame(1.0f / 60.0f);
        showSaveNotice(runtime);  // the picture shows what the window would
    }
    fe->draw();
    std::string error;
    if (!fe->savePng(options.screenshot, error)) {
        std::fprintf(stderr, "houseguard: %s\n", error.c_str());
        return 1;
    }
    log::info("screenshot of \"" + runtime.activeSceneName() + "\" after " +
              std::to_string(frames) + " frames written to " + options.screenshot);
    return 0;
}

}  // namespace hg
