/*
 * Moves progress between the game and the preference store of the current Runtime. Writers take
 * their value from GameData or an argument at the moment of the call; readers only return what
 * they find and leave GameData to the caller. Hero levels and time stamps travel as text, and
 * their parsers report bad input through the result instead of throwing. Store access needs a live
 * Runtime, which readLanguage alone checks for.
 */
#include "state/stored_progress.hpp"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {
constexpr int kMaxLevel = 6;

Prefs& store() { return Runtime::current().prefs(); }

// Splits at every underscore: "a__b" gives "a", "", "b"; "" gives one empty part.
std::vector<std::string> splitAtUnderscores(const std::string& text) {
    // Starts with one empty part, so parts.back() is valid from the first character on.
    std::vector<std::string> parts(1);
    for (char ch : text) {
        if (ch == '_')
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    return parts;
}

// An optional sign and at least one decimal digit; values beyond int saturate.
bool readDecimal(const std::string& part, long long& value) {
    std::size_t i = (!part.empty() && (part[0] == '-' || part[0] == '+')) ? 1 : 0;
    // Catches both an empty part and a lone sign.
    if (i == part.size()) return false;
    long long magnitude = 0;
    for (; i < part.size(); ++i) {
        if (part[i] < '0' || part[i] > '9') return false;
        // Below this bound, ten times the magnitude plus a digit cannot overflow. Past it further
        // digits are still checked but no longer added, so a very long number stays huge and is
        // clamped later.
        if (magnitude < LLONG_MAX / 10) magnitude = magnitude * 10 + (part[i] - '0');
    }
    value = part[0] == '-' ? -magnitude : magnitude;
    return true;
}

int clampLevel(long long value) {
    if (value < 0) return 0;
    // The cast is reached only for 0..6, so narrowing loses nothing.
    return value > kMaxLevel ? kMaxLevel : static_cast<int>(value);
}
}  // namespace

int grown(int value, int more, int limit) {
    if (value >= limit) return value;
    // Adds in 64 bits so the sum cannot wrap before it is compared: 9999990 + 20 gives 10000010,
    // which the default limit cuts to 10000000.
    const long long sum = static_cast<long long>(value) + more;
    if (sum > limit) return limit;
    return sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

std::string prefkey::heroState(int heroNum) { return "hero" + std::to_string(heroNum) + "state"; }

std::string heroStateText(const HeroState& levels) {
    std::string text = std::to_string(levels[0]);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        text += '_';
        text += std::to_string(levels[i]);
    }
    return text;
}

// Fills the levels from left to right. A missing or unreadable part ends the loop and leaves the
// rest 0, while a level out of range is clamped and reading goes on: "2_9_1" gives 2, 6, 1 and a
// problem naming level 9.
HeroStateReading readHeroStateText(const std::string& text) {
    HeroStateReading reading;
    const std::vector<std::string> parts = splitAtUnderscores(text);
    for (std::size_t i = 0; i < reading.levels.size(); ++i) {
        long long value = 0;
        if (i >= parts.size()) {
            reading.problem = "it has " + std::to_string(parts.size()) + " parts, not 3";
            break;
        }
        if (!readDecimal(parts[i], value)) {
            reading.problem =
                "part " + std::to_string(i + 1) + " \"" + parts[i] + "\" is not a decimal integer";
            break;
        }
        reading.levels[i] = clampLevel(value);
        // Keeps the first out-of-range level as the problem; an unreadable or missing part further
        // on still replaces it.
        if (reading.problem.empty() && (value < 0 || value > kMaxLevel)) {
            reading.problem = "level " + parts[i] + " is outside 0..6";
        }
    }
    // Surplus parts make the text malformed, but the first three levels stay as read.
    if (reading.problem.empty() && parts.size() > reading.levels.size()) {
        reading.problem = "it has " + std::to_string(parts.size()) + " parts, not 3";
    }
    reading.wellFormed = reading.problem.empty();
    return reading;
}

std::string timeStampText(std::int64_t binary) { return std::to_string(binary); }

std::string timeStampTextNow() { return timeStampText(Clock::toBinary(Clock::nowUtcTicks())); }

bool readTimeStampText(const std::string& text, std::int64_t& binary) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it on success, so an old
    // error would otherwise look like a failure here.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Requiring the end pointer at the end of the text rejects trailing characters such as "12x";
    // `binary` is left untouched on failure.
    if (errno != 0 || end != text.c_str() + text.size() || text[0] == ' ') return false;
    binary = value;
    return true;
}

namespace storedprogress {

void writeHeroState(int heroNum) {
    const HeroState* levels = GameData::getInstance().heroState(heroNum);
    // A hero number without a level array writes nothing.
    if (!levels) return;
    store().setString(prefkey::heroState(heroNum), heroStateText(*levels));
}

void writeCrystals() { store().setInt(prefkey::cystalnum, GameData::getInstance().nCrystal); }
void writeSuperBoxes() { store().setInt(prefkey::nSuperBox, GameData::getInstance().nSuperBox); }
void writeLevelPassed() {
    store().setInt(prefkey::levelPassed, GameData::getInstance().levelPassed);
}
void writeSound() { store().setInt(prefkey::sound, GameData::getInstance().isSoundOn); }
void writeSfx() { store().setInt(prefkey::sfx, GameData::getInstance().isSfxOn); }
void writeTotalTime(float totalTime) { store().setFloat(prefkey::totalTime, totalTime); }
void writeLastTimeNow() { store().setString(prefkey::LastTime, timeStampTextNow()); }
void writeUpgradeTipShown() { store().setInt(prefkey::upgradeTipShown, 1); }
void writeLanguage(int id) { store().setInt(prefkey::language, id); }

int readInt(const char* key, int defaultValue, int lo, int hi) {
    // The default passes through the same range check as a stored value. With 0..60, a stored 75
    // is returned as 60; the store itself keeps 75 until a writer replaces it.
    const int value = store().getInt(key, defaultValue);
    if (value >= lo && value <= hi) return value;
    const int kept = value < lo ? lo : hi;
    log::warn("stored progress: \"" + std::string(key) + "\" holds " + std::to_string(value) +
              ", outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; loaded as " +
              std::to_string(kept));
    return kept;
}

float readTotalTime(float currentTotal) {
    const float total = store().getFloat(prefkey::totalTime, currentTotal);
    // A NaN fails this comparison as well and is returned as the positive limit.
    if (std::fabs(total) <= prefkey::kMaxTotalTime) return total;
    const float kept = total < 0 ? -prefkey::kMaxTotalTime : prefkey::kMaxTotalTime;
    log::warn("stored progress: \"" + std::string(prefkey::totalTime) + "\" holds " +
              std::to_string(total) + ", outside -1e7..1e7 seconds; loaded as " +
              std::to_string(kept));
    return kept;
}
std::string readLastTime() { return store().getString(prefkey::LastTime, timeStampTextNow()); }
int readUpgradeTipShown() { return store().getInt(prefkey::upgradeTipShown, 0); }
std::optional<int> readLanguage() {
    // The Runtime test must come first, since store() goes through Runtime::current(). The key
    // test tells "never chosen" apart from any stored id.
    if (!Runtime::exists() || !store().hasKey(prefkey::language)) return std::nullopt;
    return store().getInt(prefkey::language, -1);
}

bool save() { return store().save(); }
void requestSave() { store().requestSave(); }

}  // namespace storedprogress
}  // namespace hg
