#include "app/game_app.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "app/headless_battle.hpp"
#include "app/scenario_runner.hpp"

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "scenes/scene_registry.hpp"
#include "services/install_services.hpp"
#include "state/localization.hpp"

namespace hg {

void prepareRuntime(Runtime& runtime, const Options& options) {
    if (options.seed) Random::seed(*options.seed);
    runtime.prefs().open(options.dataDir.empty() ? defaultDataFolder() : options.dataDir);
    if (options.lang) Localization::setLanguageOverride(*options.lang);
    installServices(runtime);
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

// Runs a scenario script; without --data-dir it plays in a fresh temporary data folder, so that
// runs do not share stored progress.
int runScript(const Options& options) {
    Options opts = options;
    std::string temp;
    if (opts.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "houseguard-script-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::cerr << "cannot create a temporary data folder\n";
            return 2;
        }
        temp = opts.dataDir = pattern;
    }
    int code;
    {
        Runtime runtime;
        prepareRuntime(runtime, opts);
        ScenarioBindings bindings;
        addGameBindings(bindings);
        ScenarioRunner runner(runtime, bindings, std::cout, std::cerr);
        code = runner.runFile(opts.script);
    }
    if (!temp.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
    }
    return code;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

// Plays one battle headless and prints its summary.
int runBattle(const Options& options) {
    Runtime runtime;
    log::setQuiet(true);
    prepareRuntime(runtime, options);
    ScenarioBindings bindings;
    addGameBindings(bindings);
    return runHeadlessBattle(runtime, bindings, options, std::cout);
}

int runGame(const Options& options) {
    if (!options.script.empty()) return runScript(options);
    if (options.headless && options.level) return runBattle(options);
    if (!options.headless && !hasDisplay()) std::fprintf(stderr, "houseguard: no display, running headless\n");
    return runHeadlessDemo(options);
}

}  // namespace hg
