#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "state/game_data.hpp"

// Stored progress: the keys of the preference store, their defaults on read, the
// text forms of a hero state and of a time stamp, and one reader or writer per key as the
// key table assigns them. Reads and writes go to Runtime::current().prefs(); a write
// changes the store at once and reaches the file at the next save(). Loading at start-up is
// GameManager::loadPrefs.
namespace hg {

namespace prefkey {
inline constexpr const char* cystalnum = "cystalnum";      // int, default 0: nCrystal
inline constexpr const char* nSuperBox = "nSuperBox";      // int, default 2: nSuperBox
inline constexpr const char* levelPassed = "levelPassed";  // int, default 0: levelPassed
inline constexpr const char* sound = "sound";              // int, default 0: isSoundOn
inline constexpr const char* sfx = "sfx";                  // int, default 0: isSfxOn
inline constexpr const char* totalTime = "totalTime";      // float: the time reward's total
inline constexpr const char* LastTime = "LastTime";        // text: time stamp of the last write
inline constexpr const char* upgradeTipShown = "upgradeTipShown";  // int, default 0
inline constexpr const char* language = "language";  // int, none by default: the chosen language
// The window as it was last shown (state/window_prefs.hpp), none until a window was closed.
inline constexpr const char* windowWidth = "windowWidth";            // int: desktop points
inline constexpr const char* windowHeight = "windowHeight";          // int: desktop points
inline constexpr const char* windowFullscreen = "windowFullscreen";  // int: 1 full screen, 0 not
inline constexpr const char* heroStateDefault = "0_0_0";  // default of the hero state keys
inline constexpr int superBoxDefault = 2;
// "hero" + N + "state" for hero number N: hero0state .. hero4state.
std::string heroState(int heroNum);

// The ranges a loaded value is kept in: the highest level index plus one (every level won),
// and for counts (crystals, boxes) and the time reward's total in seconds (negative after the
// clock was set back) a limit no player reaches.
inline constexpr int kMaxLevelPassed = 60;
inline constexpr int kMaxCount = 10000000;
inline constexpr float kMaxTotalTime = 1.0e7f;
}  // namespace prefkey

// A count (crystals, boxes) or level grown by `more`: never past `limit` and never wrapping;
// a value already beyond the limit does not grow.
int grown(int value, int more, int limit = prefkey::kMaxCount);

// --- Hero state text -------------------------------------------------------------------------

// The writer's form (processNum2String): the levels as decimal integers joined by "_".
std::string heroStateText(const HeroState& levels);

// A hero state text read back. `wellFormed` is false for any text the writer never makes; then
// `levels` holds the valid leading parts (clamped to 0..6) and 0 for the rest, and `problem`
// says what was wrong.
struct HeroStateReading {
    HeroState levels{0, 0, 0};
    bool wellFormed = true;
    std::string problem;
};
HeroStateReading readHeroStateText(const std::string& text);

// --- Time-stamp text -------------------------------------------------------------------------

// The decimal text of the 64-bit binary form of a local time (always negative).
std::string timeStampText(std::int64_t binary);
// The time-stamp text of the current moment.
std::string timeStampTextNow();
// Reads a time-stamp text; false when it is not a decimal 64-bit integer.
bool readTimeStampText(const std::string& text, std::int64_t& binary);

// --- Readers and writers of the key table ------------------------------------------------------
// Each writer stores the GameData field of its key (or the given value) without saving.
namespace storedprogress {
void writeHeroState(int heroNum);      // hero N's array under "hero"+N+"state" (upgrade screen)
void writeCrystals();                  // nCrystal under "cystalnum"
void writeSuperBoxes();                // nSuperBox under "nSuperBox"
void writeLevelPassed();               // levelPassed under "levelPassed"
void writeSound();                     // isSoundOn under "sound"
void writeSfx();                       // isSfxOn under "sfx"
void writeTotalTime(float totalTime);  // the time reward's total under "totalTime"
void writeLastTimeNow();               // the current moment under "LastTime"
void writeUpgradeTipShown();           // 1 under "upgradeTipShown"
void writeLanguage(int id);            // the language chosen on the title under "language"

// A stored int of the key table, kept in lo..hi: a value outside is loaded as the nearest end,
// with a warning naming the key.
int readInt(const char* key, int defaultValue, int lo, int hi);
float readTotalTime(float currentTotal);  // default: the caller's running total; kept in range
std::string readLastTime();               // default: the time stamp of the current moment
int readUpgradeTipShown();                // default 0
std::optional<int> readLanguage();        // none while no language was chosen in the game

// The explicit save of the whole store; false (with a warning) when it could not be written.
bool save();
// A save at the end of this frame (a battle's end, a purchase, a switch): one write however
// many ask for it in the frame.
void requestSave();
}  // namespace storedprogress

}  // namespace hg
