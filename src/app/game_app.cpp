#include "app/game_app.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "scenes/scene_registry.hpp"

namespace hg {

void prepareRuntime(Runtime& runtime, const Options& options) {
    if (options.seed) Random::seed(*options.seed);
    runtime.prefs().open(options.dataDir.empty() ? defaultDataFolder() : options.dataDir);
    registerGameScenes(runtime);
}

namespace {
// Without a display: start the runtime, run a short stretch of the title scene and report.
int runHeadlessDemo(const Options& options) {
    Runtime runtime;
    prepareRuntime(runtime, options);
    auto began = std::chrono::steady_clock::now();
    runtime.loadSceneNow("MainMenu");
    const int frames = 120;
    for (int i = 0; i < frames && !runtime.quitRequested(); ++i) runtime.frame();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    std::printf("houseguard headless: scene \"%s\", %d frames, %.2f game seconds, %lld physics steps, "
                "%d engine errors, %.1f ms\n",
                runtime.activeSceneName().c_str(), frames, runtime.time(),
                static_cast<long long>(runtime.fixedStepCount()), log::errorCount(), ms);
    return 0;
}
}  // namespace

int runGame(const Options& options) {
    return runHeadlessDemo(options);
}

}  // namespace hg
