#include "app/game_app.hpp"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/headless_battle.hpp"
#include "app/replay_app.hpp"
#include "app/replay_recorder.hpp"
#include "app/scenario_runner.hpp"
#include "app/scenario_screenshot.hpp"
#include "app/temp_data_folder.hpp"
#include "app/window_app.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/scene_registry.hpp"
#include "screens/panel_top_bar.hpp"
#include "services/install_services.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"

namespace hg {

void prepareRuntime(Runtime& runtime, const Options& options) {
    if (options.seed) Random::seed(*options.seed);
    runtime.prefs().open(options.dataDir.empty() ? defaultDataFolder() : options.dataDir,
                         Prefs::Lock::Hold);
    if (options.lang) Localization::setLanguageOverride(*options.lang);
    installServices(runtime);
    registerGameScenes(runtime);
}

namespace {
// A headless run does not start beside a game that holds its data folder: what it plays would
// not be kept, and a test or a tool would read stored progress that is not its own.
bool dataFolderFree(Runtime& runtime) {
    if (!runtime.prefs().folderBusy()) return true;
    std::fprintf(stderr,
                 "houseguard: another game is using the data folder %s; a headless run does not "
                 "start beside it (give it a folder of its own with --data-dir)\n",
                 runtime.prefs().folder().c_str());
    return false;
}

// The built-in player presses buttons on every physics step while it is switched on (and before
// a frame while the game is paused).
void bindAutoplay(ScenarioBindings& bindings, Autoplay& player, Runtime& runtime, bool on) {
    player.install(runtime);
    player.setEnabled(on);
    bindings.setAutoplay = [&player](bool enable) { player.setEnabled(enable); };
    bindings.beforeFrame = [&player] { player.beforeFrame(); };
}

// The speed key pressed as the player would, before the first step: 2x once, 4x twice.
void pressSpeedKey(int speed) {
    PanelTopBar* bar = nullptr;
    if (GameObject* object = GameObject::find(objname::PanelTopBar))
        bar = object->getComponent<PanelTopBar>();
    for (int chosen = 1; bar && chosen < speed; chosen *= 2) {
        UiEvents::KeyAction action(keyname::speed);
        bar->cycleSpeed();
    }
}

// A headless battle with --record (its replay written when it ends) or --speed.
int runRecordedBattle(Runtime& runtime, const ScenarioBindings& bindings, const Options& options) {
    std::optional<ReplayRecorder> recorder;
    if (!options.record.empty())
        recorder.emplace(runtime,
                         ReplayRecorder::Settings{options.record, false, options.maxSeconds});
    bindings.enterLevel(options.level.value_or(0));
    pressSpeedKey(options.speed);
    std::ostringstream summary;
    const int code = playHeadlessBattle(runtime, bindings, options, runtime.time(), summary);
    std::cout << summary.str() << std::flush;
    if (!recorder) return code;
    const nlohmann::json end = nlohmann::json::parse(summary.str());
    if (!recorder->finish(end.at("outcome").get<std::string>(),
                          end.at("steps").get<std::int64_t>()))
        return 1;
    return code;
}

// Plays one battle headless and prints its summary.
int runBattle(const Options& options) {
    Runtime runtime;
    log::setQuiet(true);
    prepareRuntime(runtime, options);
    if (!dataFolderFree(runtime)) return 1;
    ScenarioBindings bindings;
    addGameBindings(bindings);
    Autoplay player;
    bindAutoplay(bindings, player, runtime, options.autoplay);
    if (options.record.empty() && options.speed == 1)
        return runHeadlessBattle(runtime, bindings, options, std::cout);
    return runRecordedBattle(runtime, bindings, options);
}

// Without a display: the built-in player plays a demo battle in a temporary data folder (so the
// player's own progress is left alone) and the summary is printed.
int runHeadlessDemo(const Options& options) {
    Options demo = options;
    demo.level = options.level.value_or(0);
    demo.autoplay = true;
    demo.maxSeconds = std::min(options.maxSeconds, 300.0);
    TempDataFolder folder;
    if (demo.dataDir.empty()) {
        // Never fall back to the default folder: the demo would play on the player's progress.
        if (folder.path().empty()) {
            std::fprintf(stderr,
                         "houseguard: cannot create a temporary data folder for the headless "
                         "demo: %s (give one with --data-dir)\n",
                         folder.error().c_str());
            return 1;
        }
        demo.dataDir = folder.path();
    }
    std::fprintf(stderr, "houseguard: headless demo, the built-in player plays level %d\n",
                 *demo.level);
    return runBattle(demo);
}

// Runs a scenario script; without --data-dir it plays in a fresh temporary data folder, so that
// runs do not share stored progress.
int runScript(const Options& options) {
    Options opts = options;
    TempDataFolder folder;
    if (opts.dataDir.empty()) {
        if (folder.path().empty()) {
            std::cerr << "cannot create a temporary data folder: " << folder.error() << "\n";
            return 2;
        }
        opts.dataDir = folder.path();
    }
    Runtime runtime;
    prepareRuntime(runtime, opts);
    if (!dataFolderFree(runtime)) return 1;
    ScenarioBindings bindings;
    addGameBindings(bindings);
    Autoplay player;
    bindAutoplay(bindings, player, runtime, false);
    addScreenshotBinding(bindings, runtime);
    // With --record, the battles the script plays are recorded as in the window.
    std::optional<ReplayRecorder> recorder;
    if (!opts.record.empty())
        recorder.emplace(runtime, ReplayRecorder::Settings{opts.record, false, 0});
    ScenarioRunner runner(runtime, bindings, std::cout, std::cerr);
    return runner.runFile(opts.script);
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int runGame(const Options& options) {
    if (!options.replay.empty()) return runReplay(options, !options.headless && hasDisplay());
    if (!options.script.empty()) return runScript(options);
    if (!options.screenshot.empty()) return runScreenshot(options);
    if (options.preview) {
        // The preview is something to look at and listen to: there is no headless stand-in.
        if (hasDisplay()) return runWindow(options);
        std::fprintf(stderr, "houseguard: --preview needs a display (or --screenshot FILE.png)\n");
        return 1;
    }
    if (options.headless && options.level) return runBattle(options);
    if (!options.headless && hasDisplay()) {
        int code = runWindow(options);
        if (code != 1) return code;
        std::fprintf(stderr, "houseguard: the window could not open, running headless\n");
    } else if (!options.headless) {
        std::fprintf(stderr, "houseguard: no display, running headless\n");
    }
    return runHeadlessDemo(options);
}

}  // namespace hg
