/*
 * Plays a recorded battle, either headless or in a window. A session reads the replay, writes its
 * progress to a temporary folder, prepares the runtime on that folder and enters the battle; only
 * then does a frame loop take over. Headless frames come from the shared battle runner through two
 * hooks, window frames from the viewer. Both loops scale the frame length with the same helper and
 * give the replay's player its turn before the frame.
 */
#include "app/replay_app.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/game_app.hpp"
#include "app/headless_battle.hpp"
#include "app/replay_controls.hpp"
#include "app/replay_player.hpp"
#include "app/scenario_bindings.hpp"
#include "app/temp_data_folder.hpp"
#include "app/window_app.hpp"
#include "platform/files.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/ui/widgets.hpp"
#include "state/replay.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// After a stall of 2 s the next frame counts as 0.1 s, so the replay falls behind real time
// instead of leaping ahead.
constexpr float kLongestFrame = 0.1f;
// At 4x a frame of 0.1 s spans 0.4 s of battle, or 20 steps at 50 a second; this holds one frame
// to 8.
constexpr int kMaxStepsPerFrame = 8;

// The language the player chose, read from the player's own store without opening it as a store
// (which could move a damaged file aside): a replay touches nothing there.
std::optional<int> chosenLanguage(const Options& options) {
    const std::string own = options.dataDir.empty() ? defaultDataFolder() : options.dataDir;
    StoredFileReading reading = readStoredFile(own + "/prefs.json");
    if (reading.status != StoredFileReading::Status::Read) return std::nullopt;
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and so ends in "no language".
    const nlohmann::json j = nlohmann::json::parse(reading.text, nullptr, false);
    if (!j.is_object() || !j.contains(prefkey::language) ||
        !j[prefkey::language].is_number_integer())
        return std::nullopt;
    return j[prefkey::language].get<int>();
}

// The replay's progress as the store of the folder it plays in.
bool writeProgress(const std::string& folder, const ReplayProgress& p, std::optional<int> language,
                   std::string& why) {
    Prefs store;
    store.open(folder);
    for (int i = 0; i < 5; ++i) store.setString(prefkey::heroState(i), p.heroStates[i]);
    store.setInt(prefkey::cystalnum, p.crystals);
    store.setInt(prefkey::nSuperBox, p.superBoxes);
    store.setInt(prefkey::levelPassed, p.levelPassed);
    store.setInt(prefkey::sound, p.sound);
    store.setInt(prefkey::sfx, p.sfx);
    if (language) store.setInt(prefkey::language, *language);
    if (store.save()) return true;
    why = "the replay's progress could not be written to " + folder;
    return false;
}

// A frame that plays `seconds` of the battle at the viewer's speed, whatever the game's own.
float battleFrame(const Runtime& runtime, float seconds, float viewerSpeed) {
    // Dividing by the game's own speed cancels it out. At game speed 2 and viewer speed 4, a frame
    // of 1/60 s is passed as 1/30 s, which plays 1/15 s of battle. A paused game has scale 0 and
    // cannot be divided by, so the seconds go through unchanged.
    const float game = runtime.timeScale();
    return game > 0 ? seconds * viewerSpeed / game : seconds;
}

int playHeadless(Runtime& runtime, ReplayPlayer& player, const Options& options) {
    ScenarioBindings bindings;
    addGameBindings(bindings);
    bindings.beforeFrame = [&player] { player.beforeFrame(); };
    const float speed = static_cast<float>(options.speed);
    bindings.frameLength = [&runtime, speed] { return battleFrame(runtime, kFrame, speed); };
    // The level and the time limit come from the replay and override what the command line left in
    // the options, --max-seconds included.
    Options run = options;
    run.level = player.replay().level;
    run.maxSeconds = player.replay().limit;
    return playHeadlessBattle(runtime, bindings, run, runtime.time(), std::cout);
}

int playWindow(Runtime& runtime, ReplayPlayer& player, const Options& options) {
    auto fe = openFrontEnd(runtime, false, true);
    if (!fe) return 1;
    ReplayViewer viewer(runtime, player, static_cast<float>(options.speed));
    // Taken after the front end and the viewer are ready, so the time spent opening them is not
    // played as battle.
    auto last = std::chrono::steady_clock::now();
    while (!runtime.quitRequested()) {
        if (!fe->handleEvents()) break;
        auto now = std::chrono::steady_clock::now();
        const float seconds =
            std::min(kLongestFrame, std::chrono::duration<float>(now - last).count());
        last = now;
        if (!viewer.frame(*fe, seconds)) break;
    }
    return 0;
}

}  // namespace

// Defined here because the header only declares ReplayPlayer, and unique_ptr needs the complete
// type to destroy it.
ReplaySession::ReplaySession() = default;
ReplaySession::~ReplaySession() = default;

bool ReplaySession::open(Runtime& runtime, const Options& options, std::string& error) {
    Replay replay;
    if (!readReplayFile(options.replay, replay, error)) return false;
    if (folder_.path().empty()) {
        error = "cannot create a temporary data folder for the replay: " + folder_.error();
        return false;
    }
    if (!writeProgress(folder_.path(), replay.progress, chosenLanguage(options), error))
        return false;
    // From here on the replay's folder and seed stand in for those of the command line. The
    // progress is written before this, so the runtime is prepared on a folder that already holds
    // it.
    run_ = options;
    run_.dataDir = folder_.path();
    run_.seed = replay.seed;
    prepareRuntime(runtime, run_);
    player_ = std::make_unique<ReplayPlayer>(runtime, std::move(replay), options.replay);
    player_->enterBattle();
    // The controls exist only once the battle scene is built, and inputs are hooked to the steps
    // only after every named control was found.
    if (!player_->checkControls(error)) return false;
    player_->install();
    return true;
}

// The filter belongs to UiEvents as a whole and not to this viewer, so the destructor has to clear
// it.
ReplayViewer::ReplayViewer(Runtime& runtime, ReplayPlayer& player, float speed)
    : runtime_(runtime), player_(player), controls_(ReplayControls::build(runtime, speed)) {
    UiEvents::setTapFilter([](GameObject& control) { return ReplayControls::owns(control); });
}

ReplayViewer::~ReplayViewer() { UiEvents::setTapFilter({}); }

bool ReplayViewer::frame(SdlFrontEnd& frontEnd, float seconds) {
    if (Input::getKeyDown(Key::Escape)) return false;
    if (Input::getKeyDown(Key::F)) controls_.cycleSpeed();
    if (Input::getKeyDown(Key::Digit1)) controls_.setSpeed(1);
    if (Input::getKeyDown(Key::Digit2)) controls_.setSpeed(2);
    if (Input::getKeyDown(Key::Digit4)) controls_.setSpeed(4);
    Input::endFrame();  // the viewer's keys are not the battle's
    frontEnd.beginFrame(seconds);
    const std::int64_t left = player_.stepsLeft();
    if (!controls_.paused && left > 0) {
        player_.beforeFrame();
        // The steps left also bound the frame, so the last one cannot run past the recorded end:
        // with 3 left, at most 3 are allowed.
        runtime_.setMaxStepsPerFrame(
            static_cast<int>(std::min<std::int64_t>(kMaxStepsPerFrame, left)));
        // The length is worked out after the inputs were given, since one of them may have changed
        // the game's speed.
        runtime_.frame(battleFrame(runtime_, seconds, controls_.speed));
    }
    // Also reached while paused or at the end: the strip is still updated and drawn, only the
    // runtime stands still.
    controls_.show(player_.battleStep(), player_.replay().steps);
    frontEnd.draw();
    return true;
}

int runReplay(const Options& options, bool window) {
    // Declared before the session so that it is destroyed after it; the player inside the session
    // refers to this runtime.
    Runtime runtime;
    if (!window) log::setQuiet(true);
    ReplaySession session;
    std::string error;
    if (!session.open(runtime, options, error)) {
        std::cerr << "houseguard: " << error << "\n";
        return 1;
    }
    return window ? playWindow(runtime, session.player(), session.runOptions())
                  : playHeadless(runtime, session.player(), session.runOptions());
}

}  // namespace hg
