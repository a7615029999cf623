#include "app/scenario_bindings.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "battle/basement.hpp"
#include "battle/enemy_hp_bar.hpp"
#include "battle/level_generator.hpp"
#include "battle/test_generator.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "screens/panel_fade.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {

struct IntField {
    const char* name;
    int GameData::*field;
};
struct BoolField {
    const char* name;
    bool GameData::*field;
};

const IntField intFields[] = {
    {"isSoundOn", &GameData::isSoundOn},
    {"isSfxOn", &GameData::isSfxOn},
    {"cLevel", &GameData::cLevel},
    {"totalLevel", &GameData::totalLevel},
    {"levelPassed", &GameData::levelPassed},
    {"coin", &GameData::coin},
    {"nPeople", &GameData::nPeople},
    {"people", &GameData::people},
    {"rage", &GameData::rage},
    {"timeelaspe", &GameData::timeelaspe},
    {"nCrystal", &GameData::nCrystal},
    {"nSuperBox", &GameData::nSuperBox},
    {"heroBuild", &GameData::heroBuild},
    {"heroDied", &GameData::heroDied},
    {"enemyKilled", &GameData::enemyKilled},
    {"beKilled", &GameData::beKilled},
    {"unitScore", &GameData::unitScore},
    {"otherScore", &GameData::otherScore},
    {"bestScore", &GameData::bestScore},
};

const BoolField boolFields[] = {
    {"isLock", &GameData::isLock},
    {"isPause", &GameData::isPause},
    {"isWin", &GameData::isWin},
    {"isFail", &GameData::isFail},
};

// A whole number that fits the field; a larger one would wrap around.
bool toInt(const ScenarioValue& v, int& out) {
    if (!std::holds_alternative<long long>(v)) return false;
    const long long n = std::get<long long>(v);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
}

// The time scale kept for a resume, as the "timescale" command takes it: 0 to 100.
bool toTimeScale(const ScenarioValue& v, float& out) {
    double x = 0;
    if (std::holds_alternative<double>(v))
        x = std::get<double>(v);
    else if (std::holds_alternative<long long>(v))
        x = static_cast<double>(std::get<long long>(v));
    else
        return false;
    if (!(x >= 0 && x <= 100)) return false;
    out = static_cast<float>(x);
    return true;
}

// "a_b_c" ↔ a hero's three upgrade levels.
bool parseState(const std::string& text, HeroState& out) {
    HeroState s{};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = text.find('_', start);
        if ((i < 2) == (end == std::string::npos)) return false;
        std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
            part.size() > 2)
            return false;
        s[static_cast<std::size_t>(i)] = std::stoi(part);
        start = end + 1;
    }
    out = s;
    return true;
}

void bindRecord(ScenarioBindings& b) {
    for (const IntField& f : intFields) {
        auto field = f.field;
        b.probes[f.name] = [field] {
            return ScenarioValue(static_cast<long long>(GameData::getInstance().*field));
        };
        b.fields[f.name] = [field](const ScenarioValue& v) {
            return toInt(v, GameData::getInstance().*field);
        };
    }
    for (const BoolField& f : boolFields) {
        auto field = f.field;
        b.probes[f.name] = [field] { return ScenarioValue(GameData::getInstance().*field); };
        b.fields[f.name] = [field](const ScenarioValue& v) {
            if (!std::holds_alternative<bool>(v)) return false;
            GameData::getInstance().*field = std::get<bool>(v);
            return true;
        };
    }
    b.probes["timeScale"] = [] {
        return ScenarioValue(static_cast<double>(GameData::getInstance().timeScale));
    };
    b.fields["timeScale"] = [](const ScenarioValue& v) {
        return toTimeScale(v, GameData::getInstance().timeScale);
    };
    for (int hero = 0; hero < 5; ++hero) {
        std::string name = "hero" + std::to_string(hero) + "State";
        b.probes[name] = [hero] {
            const HeroState& s = *GameData::getInstance().heroState(hero);
            return ScenarioValue(std::to_string(s[0]) + "_" + std::to_string(s[1]) + "_" +
                                 std::to_string(s[2]));
        };
        b.fields[name] = [hero](const ScenarioValue& v) {
            return std::holds_alternative<std::string>(v) &&
                   parseState(std::get<std::string>(v), *GameData::getInstance().heroState(hero));
        };
    }
}
template <class T>
T* behaviourOn(const char* objectName) {
    GameObject* o = Runtime::current().find(objectName);
    return o ? o->getComponent<T>() : nullptr;
}

// The active clones of a template ("airbomb (Clone)", ...) in the loaded scenes.
std::vector<GameObject*> clonesOf(const std::string& templateName) {
    const std::string cloneName = templateName + " (Clone)";
    std::vector<GameObject*> out;
    for (const Scene* s : Runtime::current().loadedScenes()) {
        s->visit(
            [&](GameObject& o) {
                if (o.name() == cloneName) out.push_back(&o);
                return true;
            },
            true);
    }
    return out;
}

// The lowest (sign -1) or highest (sign +1) x among the bombs in the air; not a number while
// none is falling, so that no ordering or == check holds then.
ScenarioValue bombX(float sign) {
    double best = std::numeric_limits<double>::quiet_NaN();
    for (GameObject* bomb : clonesOf("airbomb")) {
        double x = bomb->transform.position().x;
        if (std::isnan(best) || x * sign > best * sign) best = x;
    }
    return ScenarioValue(best);
}

// The air bombs: how many fall now and where (they fall straight down from the bomber).
void bindStrikes(ScenarioBindings& b) {
    b.probes["bombs.count"] = [] {
        return ScenarioValue(static_cast<long long>(clonesOf("airbomb").size()));
    };
    b.probes["bombs.minx"] = [] { return bombX(-1.0f); };
    b.probes["bombs.maxx"] = [] { return bombX(1.0f); };
}

void bindBattle(ScenarioBindings& b) {
    // Straight into a battle, as the fade panel's return code 3 does: no start menu.
    b.enterLevel = [](int level) {
        GameData::getInstance().cLevel = level;
        PanelFade::returnType = 3;
        Runtime::current().loadSceneNow(scenename::Game);
    };
    b.spawnHero = [](int type) {
        if (auto* g = behaviourOn<TestGenerator>(objname::GameMain)) g->createHero(type);
    };
    b.spawnZombie = [](int type, std::optional<float> x) {
        auto* gen = behaviourOn<LevelGenerator>(objname::enemy);
        GameObject* z = gen ? gen->createZombie(type) : nullptr;
        if (z && x) {
            Vec3 p = z->transform.position();
            z->transform.setPosition({*x, p.y, p.z});
        }
    };
    // 0 once the house has fallen (its points may stop above 0 when the last hit leaves 1).
    b.probes["house.hp"] = [] {
        auto* house = behaviourOn<Basement>(objname::basement);
        if (!house || house->fallen()) return ScenarioValue(0LL);
        return ScenarioValue(static_cast<long long>(house->hp));
    };
    b.probes["enemybase.hp"] = [] {
        auto* bar = behaviourOn<EnemyHpBar>(objname::enemyhppbr);
        return ScenarioValue(static_cast<long long>(bar ? bar->HP : 0));
    };
    // Spawning ticks run so far; they count on while the live-zombie cap holds the waves back.
    b.probes["waves.tick"] = [] {
        auto* gen = behaviourOn<LevelGenerator>(objname::enemy);
        return ScenarioValue(static_cast<long long>(gen ? gen->nGameTime : -1));
    };
}
// Where the battle camera looks: its x in world units (the main camera's name has a space, which
// an object probe cannot spell).
void bindCamera(ScenarioBindings& b) {
    b.probes["camera.x"] = [] {
        Camera* camera = Camera::main();
        return ScenarioValue(camera ? static_cast<double>(camera->position().x) : 0.0);
    };
}

}  // namespace

void addGameBindings(ScenarioBindings& bindings) {
    bindRecord(bindings);
    bindBattle(bindings);
    bindStrikes(bindings);
    bindCamera(bindings);
    addServiceBindings(bindings);
    addPreviewBindings(bindings);
}

}  // namespace hg
