#pragma once
#include <array>
#include <string>

#include "state/levels.hpp"

// The one record of the game's run-time state: the current and the highest unlocked
// level, the battle's resources, tallies and scores, the outcome flags, the hero upgrade levels,
// the crystal and super-box counts and the two sound settings. A plain object, not a behaviour;
// it lives for the whole process. Every behaviour reads and writes it through getInstance().
namespace hg {

// Upgrade levels of one hero number: [0] health, [1] damage, [2] speed, each 0..6.
using HeroState = std::array<int, 3>;

class GameData {
public:
    // --- Instance fields, in declared order. "init" marks what init() resets. ----
    int isSoundOn = 0;              // music mute flag: 1 = music silenced (pref "sound")
    int isSfxOn = 0;                // effect mute flag: 1 = effects silenced (pref "sfx")
    HeroState hero0State{0, 0, 0};  // upgrade levels of hero number 0 (blademan)
    HeroState hero1State{0, 0, 0};  // hero number 1 (pistolman)
    HeroState hero2State{0, 0, 0};  // hero number 2 (bombman)
    HeroState hero3State{0, 0, 0};  // hero number 3 (gunman)
    HeroState hero4State{0, 0, 0};  // hero number 4 (sawman)
    float timeScale = 1.0f;         // init 1.0: the game speed to restore when a pause closes
    bool isLock = false;            // init: the battle is locked (enemy base fallen)
    int cLevel = 0;                 // index of the level being played; -1 is the test level
    int totalLevel = kLevelCount;   // number of levels the grids and tables count with
    int levelPassed = 0;            // highest unlocked level index (pref "levelPassed")
    int coin = 0;                   // init 200: coins of the current battle
    int nPeople = 0;                // init 0: heroes in play that count against the limit
    int people = 5;                 // init 5: the people limit
    int rage = 0;                   // init 0: rage of the current battle
    int timeelaspe = 0;             // init 0: whole seconds of battle time
    int nCrystal = 0;               // crystals owned (pref "cystalnum")
    int nSuperBox = 0;              // super-support boxes owned (pref "nSuperBox", default 2)
    int heroBuild = 0;              // init 0: heroes deployed from the hero buttons
    int heroDied = 0;               // init 0: heroes lost in this battle
    int enemyKilled = 0;            // init 0: zombies killed in this battle
    int beKilled = 0;               // init 0: nothing else reads or changes it
    int unitScore = 0;              // init 0: score from units
    int otherScore = 0;             // init 0: score from supports and the super-support button
    int bestScore = 0;              // total score of the last finished battle; not stored
    bool isPause = false;           // init: while true the battle clock does not count
    bool isWin = false;             // init: the current battle was won
    bool isFail = false;            // init: the current battle was lost

    // --- Static fields ----------------------------------------------------------------------
    static inline std::string lastWindow;  // "": nothing reads or changes it
    static inline bool isAds = true;       // banner adverts may be shown; nothing clears it

    // The single record, created (with the Creation values) on the first call; never replaced.
    static GameData& getInstance();
    // Resets the per-battle fields.
    void init();
    // The system's language (the locale on the desktop, the page's language in the browser)
    // when it is one of the game's seven, else 6 (Chinese).
    int GetSystemLaguage() const;
    static constexpr int kChinese = 6;

    // Upgrade array of hero number 0..4 (hero type - 1); nullptr for any other number.
    HeroState* heroState(int heroNum);
    const HeroState* heroState(int heroNum) const;

    // Test support: forgets the record, so the next getInstance() creates a fresh one.
    static void resetForTests();
};

}  // namespace hg
