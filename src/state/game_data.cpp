/*
 * Creates the game's state record on first use, resets its battle part and maps hero numbers to
 * their upgrade arrays. Callers share the one record by reference.
 */
#include "state/game_data.hpp"

#include <memory>

#include "state/system_language.hpp"

namespace hg {
namespace {
std::unique_ptr<GameData>& instanceSlot() {
    static std::unique_ptr<GameData> instance;
    return instance;
}
}  // namespace

GameData& GameData::getInstance() {
    std::unique_ptr<GameData>& slot = instanceSlot();
    if (!slot) slot = std::make_unique<GameData>();
    return *slot;
}

// Levels, upgrades, crystals, super boxes, sound settings and bestScore are left alone, so they
// carry over from battle to battle.
void GameData::init() {
    timeScale = 1.0f;
    isLock = false;
    coin = 200;
    nPeople = 0;
    people = 5;
    rage = 0;
    timeelaspe = 0;
    heroBuild = 0;
    heroDied = 0;
    enemyKilled = 0;
    beKilled = 0;
    unitScore = 0;
    otherScore = 0;
    isPause = false;
    isWin = false;
    isFail = false;
}

int GameData::GetSystemLaguage() const {
    const int id = querySystemLanguage();
    return id >= 0 ? id : kChinese;
}

HeroState* GameData::heroState(int heroNum) {
    switch (heroNum) {
        case 0:
            return &hero0State;
        case 1:
            return &hero1State;
        case 2:
            return &hero2State;
        case 3:
            return &hero3State;
        case 4:
            return &hero4State;
        default:
            return nullptr;
    }
}

const HeroState* GameData::heroState(int heroNum) const {
    // Reuses the switch above; the array is only handed back as const.
    return const_cast<GameData*>(this)->heroState(heroNum);
}

void GameData::resetForTests() {
    // References from earlier getInstance() calls dangle after this.
    instanceSlot().reset();
    lastWindow.clear();
    isAds = true;
}

}  // namespace hg
