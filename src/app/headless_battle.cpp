/*
 * Plays a battle to its end without a window and writes the result as one line of JSON. A step
 * listener watches the game record and freezes a summary on the step that ends the battle, while
 * the frame loop runs until that summary exists. The loop itself ends a battle that uses up its
 * frames or is asked to quit. Wall time is added last, because it varies between runs.
 */
#include "app/headless_battle.hpp"

#include <chrono>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/scenario_bindings.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "screens/panel_game_over.hpp"
#include "state/game_data.hpp"

namespace hg {
namespace {

// A missing probe or a value that is not a number reads as 0, so a 0 in the summary does not prove
// the house or base fell. Doubles are rounded: 2.5 gives 3.
long long intProbe(const ScenarioBindings& b, const std::string& name) {
    auto it = b.probes.find(name);
    if (it == b.probes.end()) return 0;
    ScenarioValue v = it->second();
    if (auto* i = std::get_if<long long>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<long long>(std::lround(*d));
    return 0;
}

// The battle as it stands now, without the wall time.
nlohmann::ordered_json summaryNow(Runtime& runtime, const ScenarioBindings& bindings, int level,
                                  const std::string& outcome) {
    const GameData& data = GameData::getInstance();
    nlohmann::ordered_json j;
    j["level"] = level;
    j["seed"] = Random::currentSeed();
    j["outcome"] = outcome;
    j["seconds"] = data.timeelaspe;
    j["heroBuild"] = data.heroBuild;
    j["heroDied"] = data.heroDied;
    j["enemyKilled"] = data.enemyKilled;
    j["unitScore"] = data.unitScore;
    j["otherScore"] = data.otherScore;
    j["totalScore"] = PanelGameOver::totalScore(data.unitScore, data.otherScore, data.timeelaspe);
    j["crystals"] = data.nCrystal;
    j["houseHp"] = intProbe(bindings, "house.hp");
    j["enemyBaseHp"] = intProbe(bindings, "enemybase.hp");
    j["steps"] = runtime.fixedStepCount();
    j["errors"] = log::errorCount();
    j["saveErrors"] = runtime.prefs().failures().count();
    return j;
}

// Looks for the end of the battle after every physics step: won, lost, or the game-time limit
// reached. The summary is taken on that very step, so that it does not depend on how many steps
// the last frame held, that is on the game speed.
class BattleEnd {
public:
    BattleEnd(Runtime& runtime, const ScenarioBindings& bindings, int level, double limitTime)
        : runtime_(runtime), bindings_(bindings), level_(level), limitTime_(limitTime) {
        // The listener captures this, so the object must not be copied or moved, and the runtime
        // and bindings must outlive it.
        listener_ = runtime.addStepListener([this] { check(); });
    }
    ~BattleEnd() { runtime_.removeStepListener(listener_); }
    BattleEnd(const BattleEnd&) = delete;
    BattleEnd& operator=(const BattleEnd&) = delete;

    void check() {
        // The first result stands: later steps of the same frame still call this and must not
        // replace it.
        if (summary_) return;
        const GameData& data = GameData::getInstance();
        if (data.isWin || data.isFail)
            take(data.isWin ? "win" : "fail");
        else if (runtime_.time() >= limitTime_ - 1e-9)
            take("timeout");
    }
    void take(const std::string& outcome) {
        summary_ = summaryNow(runtime_, bindings_, level_, outcome);
    }
    bool over() const { return summary_.has_value(); }
    nlohmann::ordered_json& summary() { return *summary_; }

private:
    Runtime& runtime_;
    const ScenarioBindings& bindings_;
    int level_;
    double limitTime_;
    int listener_ = 0;
    std::optional<nlohmann::ordered_json> summary_;
};

}  // namespace

int playHeadlessBattle(Runtime& runtime, const ScenarioBindings& bindings, const Options& options,
                       double battleStart, std::ostream& out) {
    auto began = std::chrono::steady_clock::now();
    const double limit = options.maxSeconds;
    // A limit of 300 seconds allows 27000 frames, while frames of 1/60 second at normal speed need
    // 18000. The spare half lets the game-time limit act first.
    const long long frameLimit = static_cast<long long>(std::ceil(90.0 * limit));
    BattleEnd end(runtime, bindings, options.level.value_or(0), battleStart + limit);
    end.check();  // already over before a step
    for (long long frame = 0; !end.over(); ++frame) {
        if (frame >= frameLimit || runtime.quitRequested()) {
            end.take("stuck");
            break;
        }
        if (bindings.beforeFrame) bindings.beforeFrame();
        runtime.frame(bindings.frameLength ? bindings.frameLength() : 1.0f / 60.0f);
    }
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    nlohmann::ordered_json& j = end.summary();
    j["wallMs"] = std::lround(wallMs);
    out << j.dump() << std::endl;
    // Win, fail, timeout and stuck all return 0; callers read the outcome from the JSON.
    return 0;
}

int runHeadlessBattle(Runtime& runtime, const ScenarioBindings& bindings, const Options& options,
                      std::ostream& out) {
    if (!bindings.enterLevel) {
        std::cerr << "houseguard: this build cannot start a battle\n";
        return 2;
    }
    // Entered before the time is read, so the limit counts from the battle's start.
    bindings.enterLevel(options.level.value_or(0));
    return playHeadlessBattle(runtime, bindings, options, runtime.time(), out);
}

}  // namespace hg
