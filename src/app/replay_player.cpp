/*
 * Feeds a battle's recorded inputs back to the game at the steps they belong to. Entering the
 * battle restores its starting state and sets the step that counting starts from; the controls can
 * be checked after that, and installing the listener starts the delivery. The inputs are then
 * walked once, in recorded order, from two sides: after a physics step and before a frame. An
 * input that finds no receiver is counted and logged, and play goes on.
 */
#include "app/replay_player.hpp"

#include "app/scenario_paths.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/back_key.hpp"
#include "screens/panel_fade.hpp"
#include "screens/panel_top_bar.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/game_pause.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

bool isControl(const GameObject& o) {
    return o.getComponent<Button>() != nullptr || o.getComponent<Toggle>() != nullptr;
}

// Returns the first T found on an active object, or null. Once one is found, the visitor returns
// false and the remaining scenes are skipped.
template <class T>
T* findBehaviour(const Runtime& runtime) {
    T* found = nullptr;
    for (const Scene* s : runtime.loadedScenes()) {
        if (!s || found) continue;
        s->visit(
            [&](GameObject& o) {
                T* t = o.activeInHierarchy() ? o.getComponent<T>() : nullptr;
                if (t) found = t;
                return found == nullptr;
            },
            true);
    }
    return found;
}

}  // namespace

ReplayPlayer::ReplayPlayer(Runtime& runtime, Replay replay, std::string file)
    : runtime_(runtime), replay_(std::move(replay)), file_(std::move(file)) {}

ReplayPlayer::~ReplayPlayer() {
    // The runtime may be gone or replaced by now, so it is touched only while it is still the
    // current one. The listener is 0 if install never ran.
    if (listener_ && Runtime::exists() && &Runtime::current() == &runtime_)
        runtime_.removeStepListener(listener_);
}

void ReplayPlayer::enterBattle() {
    // Only moves the generator forward: with 120 draws recorded and 100 used so far, 20 are
    // skipped.
    if (replay_.draws > Random::draws()) Random::skip(replay_.draws - Random::draws());
    runtime_.setTimeScale(replay_.speed);
    // The level and the way in are set before the load, because the scene is built from them.
    GameData::getInstance().cLevel = replay_.level;
    PanelFade::returnType =
        replay_.startMenu ? screens::kReloadToStartMenu : screens::kStraightIntoLevel;
    runtime_.loadSceneNow(scenename::Game);
    // The runtime's step count does not start with the battle, so battle steps are measured from
    // this value.
    startStep_ = runtime_.fixedStepCount();
}

bool ReplayPlayer::checkControls(std::string& error) const {
    for (const ReplayInput& in : replay_.inputs) {
        // An empty control means the input is a key. A path can match several objects, and one
        // button or toggle among them is enough.
        if (in.control.empty()) continue;
        bool found = false;
        for (GameObject* o : matchPath(runtime_, in.control)) found = found || isControl(*o);
        if (found) continue;
        error = file_ + ":" + std::to_string(in.line) + ": there is no control \"" + in.control +
                "\" in the battle";
        return false;
    }
    return true;
}

void ReplayPlayer::install() {
    listener_ = runtime_.addStepListener([this] { giveDue(false); });
}

void ReplayPlayer::beforeFrame() { giveDue(true); }

std::int64_t ReplayPlayer::battleStep() const { return runtime_.fixedStepCount() - startStep_; }

std::int64_t ReplayPlayer::stepsLeft() const {
    const std::int64_t left = replay_.steps - battleStep();
    return left > 0 ? left : 0;
}

// The inputs of this step that were given while the game ran; one given while it was paused
// waits for a frame of the pause, which gets that one alone, as the player gave them.
void ReplayPlayer::giveDue(bool beforeFrame) {
    const std::int64_t step = battleStep();
    while (next_ < replay_.inputs.size() && replay_.inputs[next_].step <= step) {
        const ReplayInput& in = replay_.inputs[next_];
        if (in.paused) {
            // An input made during a pause holds back all those behind it until the game is paused
            // and a frame is about to start, which keeps the recorded order.
            if (!beforeFrame || !gamepause::paused()) return;
            ++next_;
            give(in);
            return;
        }
        // Moved on before the input is given, so a call that came back here meanwhile could not
        // give it twice.
        ++next_;
        give(in);
    }
}

void ReplayPlayer::give(const ReplayInput& in) {
    bool given = false;
    if (in.key == keyname::back) {
        if (BackKey* key = findBehaviour<BackKey>(runtime_)) {
            key->press();
            given = true;
        }
    } else if (in.key == keyname::speed) {
        if (PanelTopBar* bar = findBehaviour<PanelTopBar>(runtime_)) {
            bar->cycleSpeed();
            given = true;
        }
    } else if (GameObject* control = pickPath(runtime_, in.control)) {
        given = UiEvents::click(*control);
    }
    if (given) return;
    ++missed_;
    log::warn(file_ + ":" + std::to_string(in.line) +
              ": the replay is out of step with the game: " +
              (in.control.empty() ? "the key " + in.key : "\"" + in.control + "\"") +
              " could not be pressed at step " + std::to_string(in.step));
}

}  // namespace hg
