#include "app/headless_battle.hpp"

#include <chrono>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/scenario_bindings.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "screens/panel_game_over.hpp"
#include "state/game_data.hpp"

namespace hg {
namespace {

long long intProbe(const ScenarioBindings& b, const std::string& name) {
    auto it = b.probes.find(name);
    if (it == b.probes.end()) return 0;
    ScenarioValue v = it->second();
    if (auto* i = std::get_if<long long>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<long long>(std::lround(*d));
    return 0;
}

}  // namespace

int runHeadlessBattle(Runtime& runtime, const ScenarioBindings& bindings, const Options& options,
                      std::ostream& out) {
    if (!bindings.enterLevel) {
        std::cerr << "houseguard: this build cannot start a battle\n";
        return 2;
    }
    const int level = options.level.value_or(0);
    auto began = std::chrono::steady_clock::now();
    bindings.enterLevel(level);
    GameData& data = GameData::getInstance();
    const double limit = options.maxSeconds;
    const long long frameLimit = static_cast<long long>(std::ceil(90.0 * limit));
    const double startTime = runtime.time();
    std::string outcome = "timeout";
    for (long long frame = 0;; ++frame) {
        if (data.isWin || data.isFail) {
            outcome = data.isWin ? "win" : "fail";
            break;
        }
        if (runtime.time() - startTime >= limit - 1e-9) break;
        if (frame >= frameLimit || runtime.quitRequested()) {
            outcome = "stuck";
            break;
        }
        if (bindings.beforeFrame) bindings.beforeFrame();
        runtime.frame(1.0f / 60.0f);
    }
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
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
    j["wallMs"] = std::lround(wallMs);
    out << j.dump() << std::endl;
    return 0;
}

}  // namespace hg
