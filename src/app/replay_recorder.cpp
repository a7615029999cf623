/*
 * Records each battle as a replay: its starting state, its inputs with their steps, and its
 * outcome. Loading the battle scene starts a recording, and UI events add to it. It ends at a win,
 * a loss, the fade out, a scene change, quitting or a call to finish, whichever comes first.
 * Ending copies the recording into last_, which is what gets written and later saved under a name,
 * so starting another battle leaves the finished one intact until that one ends too.
 */
#include "app/replay_recorder.hpp"

#include <ctime>

#include "app/scenario_paths.hpp"
#include "platform/build_info.hpp"
#include "platform/files.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/panel_fade.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/replay_folder.hpp"
#include "state/replay_seam.hpp"
#include "state/scene_names.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {

// The fade to black has begun: the player is leaving the battle (or the battle record is being
// reset for another one).
bool fadeRuns() {
    GameObject* object = GameObject::find(objname::PanelFade);
    const PanelFade* fade = object ? object->getComponent<PanelFade>() : nullptr;
    return fade && fade->isFadeIn;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

ReplayRecorder::ReplayRecorder(Runtime& runtime, Settings settings)
    : runtime_(runtime), settings_(std::move(settings)) {
    // A running battle is closed before the new one begins, so reloading the battle scene ends the
    // old recording as "left" instead of overwriting it.
    loading_ = runtime.addSceneLoadingListener([this](const std::string& name) {
        if (recording_) end("left", runtime_.fixedStepCount());
        if (name == scenename::Game) begin();
    });
    unloaded_ = runtime.addSceneUnloadedListener([this](const std::string&) {
        if (recording_) end("left", runtime_.fixedStepCount());
    });
    quit_ = runtime.addQuitListener([this] {
        if (recording_) end("left", runtime_.fixedStepCount());
    });
    step_ = runtime.addStepListener([this] { afterStep(); });
    // Either the control's path or the key's name is filled in, never both; the step and the pause
    // flag are set by note().
    UiEvents::setInputListener({[this](GameObject& control) {
                                    if (recording_)
                                        note({0, controlPath(runtime_, control), "", false, 0});
                                },
                                [this](const std::string& key) {
                                    if (recording_) note({0, "", key, false, 0});
                                }});
    replayseam::install(
        {[this] { return hasLast_ && !recording_; }, [this] { return saveUnderName(); }});
}

ReplayRecorder::~ReplayRecorder() {
    // These two hooks hold `this` and do not hang on the runtime, so they are cleared in any case.
    // The runtime's listeners are removed only while that runtime is still the current one.
    replayseam::install({});
    UiEvents::setInputListener({});
    if (!Runtime::exists() || &Runtime::current() != &runtime_) return;
    runtime_.removeSceneLoadingListener(loading_);
    runtime_.removeSceneUnloadedListener(unloaded_);
    runtime_.removeQuitListener(quit_);
    runtime_.removeStepListener(step_);
}

void ReplayRecorder::begin() {
    GameData& data = GameData::getInstance();
    current_ = Replay{};
    current_.gameVersion = build::kVersion;
    current_.level = data.cLevel;
    current_.seed = Random::currentSeed();
    // Counted while the scene is about to load, so playback can bring its generator to this same
    // point before it loads the scene.
    current_.draws = Random::draws();
    current_.startMenu = PanelFade::returnType != screens::kStraightIntoLevel;
    current_.speed = runtime_.timeScale();
    current_.limit = settings_.limit;
    startStep_ = runtime_.fixedStepCount();
    recording_ = true;
    // If the game manager does not exist yet this stays false, and the first step or input, or at
    // the latest the end, takes the progress.
    progressTaken_ = false;
    // The first battle of a run loads the stored progress while its scene starts.
    if (GameManager::exists()) captureProgress();
}

void ReplayRecorder::captureProgress() {
    const GameData& data = GameData::getInstance();
    ReplayProgress& p = current_.progress;
    for (int i = 0; i < 5; ++i) p.heroStates[i] = heroStateText(*data.heroState(i));
    p.crystals = data.nCrystal;
    p.superBoxes = data.nSuperBox;
    p.levelPassed = data.levelPassed;
    p.sound = data.isSoundOn;
    p.sfx = data.isSfxOn;
    progressTaken_ = true;
}

void ReplayRecorder::note(ReplayInput input) {
    if (!progressTaken_) captureProgress();
    // No steps run during a pause, so several inputs can share one step number; their order in the
    // list tells them apart.
    input.step = runtime_.fixedStepCount() - startStep_;
    input.paused = runtime_.timeScale() == 0.0f;
    current_.inputs.push_back(std::move(input));
}

void ReplayRecorder::afterStep() {
    if (!recording_) return;
    if (!progressTaken_) captureProgress();
    const GameData& data = GameData::getInstance();
    // The result is tested before the fade, so a battle decided by the time the fade begins is not
    // recorded as "left".
    if (data.isWin || data.isFail)
        end(data.isWin ? "win" : "fail", runtime_.fixedStepCount());
    else if (fadeRuns())
        end("left", runtime_.fixedStepCount());
}

bool ReplayRecorder::finish(const std::string& outcome, std::int64_t endStep) {
    // With no battle running, the last finished one is written again; false then means there was
    // none or that writing failed.
    if (!recording_) return hasLast_ && write();
    end(outcome, endStep);
    return true;
}

void ReplayRecorder::end(const std::string& outcome, std::int64_t endStep) {
    // Cleared at once so that the unload, quit and step listeners that may follow do not end the
    // same battle again.
    recording_ = false;
    if (!progressTaken_) captureProgress();
    current_.steps = endStep - startStep_;
    current_.outcome = outcome;
    // With no limit set, one is derived from the length at 0.02 s a step. The extra step puts it
    // just past the end: 500 steps give 501 * 0.02 = 10.02 s.
    if (current_.limit <= 0) current_.limit = static_cast<double>(current_.steps + 1) * 0.02;
    // The caller may name an end step that lies before the latest inputs. With 500 steps, an input
    // at 503 is dropped and one at 500 stays; steps only grow along the list, so checking the tail
    // is enough.
    while (!current_.inputs.empty() && current_.inputs.back().step > current_.steps)
        current_.inputs.pop_back();
    last_ = current_;
    hasLast_ = true;
    // The new recording has no saved name yet; a name left over from the previous battle would
    // make saveUnderName return without saving.
    savedName_.clear();
    write();
}

// A battle that was left without an input is not worth keeping.
bool ReplayRecorder::write() {
    const std::string text = replayText(last_);
    bool ok = true;
    std::string why;
    // The named file and the folder are independent: a failure here is remembered in the result,
    // but the folder copy is still tried.
    if (!settings_.file.empty() && !writeFileAtomically(settings_.file, text, &why)) {
        log::error("the replay could not be written to " + settings_.file + ": " + why);
        ok = false;
    }
    const bool worthKeeping = last_.outcome != "left" || !last_.inputs.empty();
    if (settings_.keepInFolder && worthKeeping && runtime_.prefs().savesOn()) {
        if (replayfolder::keep(runtime_.prefs().folder(), text, why).empty()) {
            log::warn("the replay could not be kept: " + why);
            ok = false;
        }
    }
    return ok;
}

std::string ReplayRecorder::saveUnderName() {
    if (!hasLast_) return "";
    // Asking again for the same battle returns the first name instead of writing a second copy.
    if (!savedName_.empty()) return savedName_;
    const std::string name =
        "level" + std::to_string(last_.level) + "-" + last_.outcome + "-" + timeStamp();
    std::string why;
    const std::string path =
        replayfolder::saveAs(runtime_.prefs().folder(), name, replayText(last_), why);
    if (path.empty()) {
        log::warn("the replay could not be saved: " + why);
        return "";
    }
    log::info("replay saved as " + path);
    // Keeps what follows the last slash. Without a slash the search gives npos, and npos + 1 wraps
    // to 0, so the whole path is kept.
    savedName_ = path.substr(path.find_last_of('/') + 1);
    return savedName_;
}

// Builds the shortest path that leads back to this very control, adding parents until pickPath
// returns it. If "ok" picks another object's button, the path grows to "panel/ok" and is tried
// again. At the topmost object the full path is returned, whatever it picks.
std::string ReplayRecorder::controlPath(const Runtime& runtime, GameObject& control) {
    std::string path = control.name();
    for (GameObject* above = control.parent();; above = above->parent()) {
        if (pickPath(runtime, path) == &control || !above) return path;
        path = above->name() + "/" + path;
    }
}

}  // namespace hg
