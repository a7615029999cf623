#include "app/scenario_screenshot.hpp"

#include <memory>
#include <string>

#include "app/scenario_bindings.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sprite_textures.hpp"

namespace hg {
namespace {

// Opens the off-screen renderer as --screenshot does: no sound, every sprite at its exact size.
std::unique_ptr<SdlFrontEnd> openOffscreen(Runtime& runtime, std::string& error) {
    SdlFrontEnd::Config config;
    config.offscreen = true;
    config.sound = false;
    auto frontEnd = SdlFrontEnd::open(runtime, config, error);
    if (frontEnd) frontEnd->sprites().setFrameBudget(-1);
    return frontEnd;
}

}  // namespace

void addScreenshotBinding(ScenarioBindings& bindings, Runtime& runtime) {
    auto frontEnd = std::make_shared<std::unique_ptr<SdlFrontEnd>>();
    bindings.screenshot = [&runtime, frontEnd](const std::string& path, std::string& error) {
        if (!*frontEnd) *frontEnd = openOffscreen(runtime, error);
        if (!*frontEnd) return false;
        SdlFrontEnd& fe = **frontEnd;
        fe.beginFrame(0);  // the sprites at the renderer's scale; no game time passes
        fe.draw();
        if (!fe.savePng(path, error)) return false;
        log::info("screenshot of \"" + runtime.activeSceneName() + "\" written to " + path);
        return true;
    };
}

}  // namespace hg
