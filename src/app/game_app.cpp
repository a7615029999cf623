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

#include "app/autoplay.hpp"
#include "app/headless_battle.hpp"
#include "app/scenario_runner.hpp"
#include "app/scenario_screenshot.hpp"
#include "app/window_app.hpp"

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

// A fresh temporary data folder for runs that must not touch the player's stored progress;
// removed with this object. Its path is empty, and `error()` says why, when none could be made.
class TempDataFolder {
public:
    TempDataFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) {
            error_ = "no temporary folder (" + ec.message() + ")";
            return;
        }
        const std::string wanted = (base / "houseguard-run-XXXXXX").string();
        std::string pattern = wanted;  // mkdtemp fills in the X's
        if (mkdtemp(pattern.data()))
            path_ = pattern;
        else
            error_ = wanted + ": " + std::strerror(errno);
    }
    ~TempDataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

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
    return runHeadlessBattle(runtime, bindings, options, std::cout);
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
