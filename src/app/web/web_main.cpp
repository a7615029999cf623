// The browser's program: the window game of src/app, driven one frame at a time by the page
// (emscripten_set_main_loop_arg) instead of a blocking loop. The data folder is the page's
// persistent storage (IDBFS, mounted by web/pre.js), copied out at most once a second after
// the game wrote it and at once when the page is hidden.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay.hpp"
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "app/replay_app.hpp"
#include "app/replay_recorder.hpp"
#include "app/save_notice.hpp"
#include "app/scenario_bindings.hpp"
#include "app/scenario_runner.hpp"
#include "app/window_app.hpp"
#include "platform/asset_folder.hpp"
#include "platform/game_object.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/sdl_front_end.hpp"

namespace hg {
namespace {

constexpr const char* kAssetFolder = "/assets";
constexpr const char* kDataFolder = "/data";  // web/pre.js mounts the storage here
constexpr float kLongestFrame = 0.1f;         // a stall (tab in the background) counts as this
constexpr float kSyncEvery = 1.0f;            // seconds between copies to persistent storage
constexpr const char* kNoStorage =
    "the browser keeps no storage for this page, so progress lasts only this visit";

// clang-format off
// True once the page has decoded the sprites and read the persistent storage.
EM_JS(int, hg_page_ready, (), { return Module.hgPageReady ? 1 : 0; });
EM_JS(void, hg_page_start, (), { Module.hgStartPage(); });
EM_JS(void, hg_storage_sync, (), { Module.hgSyncStorage(); });
// False when the page has no persistent storage (private mode, blocked) or a copy failed (full).
EM_JS(int, hg_storage_ok, (), { return Module.hgStorageOk ? 1 : 0; });
// Shows why the page cannot go on (a replay it cannot play) where the loading text stood.
EM_JS(void, hg_show_error, (const char* text), {
    document.getElementById("status").textContent = UTF8ToString(text);
    document.getElementById("loading").style.display = "flex";
});
// clang-format on

// A signature of the data folder's files (names, sizes, times), to see that a save happened.
std::string folderSignature(const std::string& folder) {
    namespace fs = std::filesystem;
    std::string signature;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code e;
        const auto written = std::chrono::duration_cast<std::chrono::microseconds>(
            entry.last_write_time(e).time_since_epoch());
        signature += entry.path().filename().string() + ":" + std::to_string(entry.file_size(e)) +
                     ":" + std::to_string(static_cast<long long>(written.count())) + ";";
    }
    return signature;
}

// The mean time of a frame's work, renewed each second of frames.
struct FrameCost {
    double meanMs = 0;
    double sumMs = 0;
    int frames = 0;
    float seconds = 0;

    void add(std::chrono::steady_clock::duration spent, float frameSeconds) {
        sumMs += std::chrono::duration<double, std::milli>(spent).count();
        ++frames;
        seconds += frameSeconds;
        if (seconds < 1.0f) return;
        meanMs = sumMs / frames;
        *this = FrameCost{meanMs};
    }
};

// One running game of the page.
class WebGame {
public:
    explicit WebGame(Options options) : options_(std::move(options)) {}

    // One animation frame: waits for the page, then starts the game, then plays.
    void frame() {
        if (!frontEnd_ && !start()) return;
        if (!frontEnd_->handleEvents()) return;  // a page cannot be closed from inside
        auto now = std::chrono::steady_clock::now();
        float seconds = std::min(kLongestFrame, std::chrono::duration<float>(now - last_).count());
        last_ = now;
        if (viewer_) {
            viewer_->frame(*frontEnd_, seconds);  // Escape does not close a page
            frameCost_.add(std::chrono::steady_clock::now() - now, seconds);
            return;
        }
        frontEnd_->beginFrame(seconds);
        player_.tick();
        runtime_.frame(seconds);
        hideQuitButton();
        showSaveNotice(runtime_);
        frontEnd_->draw();
        frameCost_.add(std::chrono::steady_clock::now() - now, seconds);
        syncWhenWritten(seconds);
    }

    void setTimeScale(float scale) {
        if (frontEnd_) runtime_.setTimeScale(scale);
    }

    // The game's own work per frame (events to drawing), the mean over the last second.
    double frameMs() const { return frameCost_.meanMs; }

    // Writes the store now (the page is being hidden or closed) and copies it out.
    void saveNow() {
        if (!frontEnd_) return;
        runtime_.prefs().save();
        signature_ = folderSignature(runtime_.prefs().folder());
        hg_storage_sync();
    }

    // A scenario probe's value as text ("" before the game started); errors read "error: ...".
    std::string probe(const std::string& name) {
        if (!frontEnd_) return "";
        ScenarioValue value;
        std::string error;
        if (!prober_->probe(name, value, error)) return "error: " + error;
        if (const auto* text = std::get_if<std::string>(&value)) return *text;
        return describe(value);
    }

private:
    bool start() {
        if (failed_ || !hg_page_ready()) return false;
        if (!options_.replay.empty()) return startReplay();
        prepareRuntime(runtime_, options_);
        frontEnd_ = openFrontEnd(runtime_, false);
        if (!frontEnd_) {
            failed_ = true;
            return false;
        }
        ScenarioBindings bindings;
        addGameBindings(bindings);
        prober_ =
            std::make_unique<ScenarioRunner>(runtime_, std::move(bindings), std::cout, std::cerr);
        // Every battle is recorded and kept in the storage's replays/, as in the window.
        recorder_.emplace(runtime_, ReplayRecorder::Settings{"", true, 0});
        enterStartScene(runtime_, options_);
        player_.install(runtime_);
        player_.setEnabled(options_.autoplay);
        last_ = std::chrono::steady_clock::now();
        signature_ = folderSignature(runtime_.prefs().folder());
        checkStorage();
        return true;
    }

    // ?replay=...: the replay plays with the controls of a replay's window; the page's storage
    // is left alone (it plays in a temporary folder).
    bool startReplay() {
        std::string error;
        replay_ = std::make_unique<ReplaySession>();
        if (!replay_->open(runtime_, options_, error)) {
            failed_ = true;
            std::cerr << "houseguard: " << error << std::endl;
            hg_show_error(("The replay cannot be played: " + error).c_str());
            return false;
        }
        frontEnd_ = openFrontEnd(runtime_, false, true);
        if (!frontEnd_) {
            failed_ = true;
            return false;
        }
        viewer_ = std::make_unique<ReplayViewer>(runtime_, replay_->player(),
                                                 static_cast<float>(options_.speed));
        ScenarioBindings bindings;
        addGameBindings(bindings);
        prober_ =
            std::make_unique<ScenarioRunner>(runtime_, std::move(bindings), std::cout, std::cerr);
        last_ = std::chrono::steady_clock::now();
        return true;
    }

    // A page is not quit: the title's quit button stays hidden, and with it the back key's
    // quit dialog, which the back key opens through that button.
    void hideQuitButton() {
        if (runtime_.activeSceneName() != "MainMenu") return;
        if (GameObject* quit = GameObject::find("btnQuit")) quit->setActive(false);
    }

    // Without persistent storage the game plays on, and says once that nothing is kept.
    void checkStorage() {
        if (storageLost_ || hg_storage_ok()) return;
        storageLost_ = true;
        runtime_.prefs().failures().notify(kNoStorage);
    }

    void syncWhenWritten(float seconds) {
        sinceSync_ += seconds;
        if (sinceSync_ < kSyncEvery) return;
        sinceSync_ = 0;
        checkStorage();
        std::string now = folderSignature(runtime_.prefs().folder());
        if (now == signature_) return;
        signature_ = std::move(now);
        hg_storage_sync();
    }

    Options options_;
    Runtime runtime_;
    std::unique_ptr<ReplaySession> replay_;  // with ?replay=...
    std::unique_ptr<SdlFrontEnd> frontEnd_;
    std::unique_ptr<ReplayViewer> viewer_;
    std::optional<ReplayRecorder> recorder_;
    std::unique_ptr<ScenarioRunner> prober_;  // answers the page's probes
    FrameCost frameCost_;
    Autoplay player_;
    std::chrono::steady_clock::time_point last_;
    std::string signature_;
    float sinceSync_ = 0;
    bool failed_ = false;
    bool storageLost_ = false;
};

WebGame* theGame = nullptr;

void playFrame(void* game) { static_cast<WebGame*>(game)->frame(); }

}  // namespace
}  // namespace hg

extern "C" {

// Called by the page on visibilitychange (hidden) and pagehide: a hidden tab runs no frames.
EMSCRIPTEN_KEEPALIVE void hg_web_save_now() {
    if (hg::theGame) hg::theGame->saveNow();
}

// What the page's tests ask: the scenario probes ("scene", "timeelaspe", "pref:KEY", ...).
EMSCRIPTEN_KEEPALIVE const char* hg_web_probe(const char* name) {
    static std::string answer;
    answer = hg::theGame ? hg::theGame->probe(name) : "";
    return answer.c_str();
}

// For measuring: the game's time scale (as the scenario command `timescale` sets it), and the
// game's own work per frame in milliseconds.
EMSCRIPTEN_KEEPALIVE void hg_web_set_time_scale(double scale) {
    if (hg::theGame) hg::theGame->setTimeScale(static_cast<float>(scale));
}
EMSCRIPTEN_KEEPALIVE double hg_web_frame_ms() { return hg::theGame ? hg::theGame->frameMs() : 0; }
}

int main(int argc, char** argv) {
    hg::Options options;
    if (auto code = hg::parseOptions(argc, argv, options)) return *code;
    setenv("HOUSEGUARD_ASSETS", hg::kAssetFolder, 1);
    if (!hg::locateAssetFolder()) return 1;
    if (options.dataDir.empty()) options.dataDir = hg::kDataFolder;
    hg::theGame = new hg::WebGame(options);  // lives as long as the page
    hg::hg_page_start();
    emscripten_set_main_loop_arg(hg::playFrame, hg::theGame, 0, false);
    return 0;
}
