#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/scenario_value.hpp"

namespace hg {

// What the game offers to scenario scripts beyond the runtime's own probes: the fields of the
// game record, battle entry, spawning and the built-in player. Empty entries are script errors.
struct ScenarioBindings {
    std::map<std::string, std::function<ScenarioValue()>> probes;  // "coin", "house.hp", ...
    // `set FIELD VALUE`; returns false when the value does not suit the field.
    std::map<std::string, std::function<bool(const ScenarioValue&)>> fields;
    std::function<void(int)> enterLevel;                         // `level N`
    std::function<void(int)> spawnHero;                          // `spawn hero TYPE`
    std::function<void(int, std::optional<float>)> spawnZombie;  // `spawn zombie TYPE [X]`
    std::function<void(bool)> setAutoplay;                       // `autoplay on|off`
    std::function<void()> beforeFrame;                           // called before every frame run
    // The length of the next headless battle frame; empty: 1/60 s (a replay paces its own).
    std::function<float()> frameLength;
    // `screenshot FILE`: draws the current frame to a PNG; false and the reason when it cannot.
    std::function<bool(const std::string&, std::string&)> screenshot;
};

// The game's bindings (the record's fields, the battle's entry points).
void addGameBindings(ScenarioBindings& bindings);
// The probes of the screens and services (audio, time reward, game service).
void addServiceBindings(ScenarioBindings& bindings);
// The probes of the effect preview scene ("preview.effect", "preview.sound", ...).
void addPreviewBindings(ScenarioBindings& bindings);

}  // namespace hg
