#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A battle's replay: where the battle began (level, random generator, stored progress, game
// speed) and the player's inputs with the physics step after which each took effect. The
// battle is deterministic from these, so playing the inputs back at their steps plays the
// same battle at any game speed and any window size.
namespace hg {

// The one text form replays are written in; a file of another version is refused.
inline constexpr int kReplayFormatVersion = 1;

// The stored progress a battle depends on, as the game held it when the battle began.
struct ReplayProgress {
    std::array<std::string, 5> heroStates{"0_0_0", "0_0_0", "0_0_0", "0_0_0", "0_0_0"};
    int crystals = 0;     // nCrystal
    int superBoxes = 2;   // nSuperBox
    int levelPassed = 0;  // levelPassed
    int sound = 0;        // isSoundOn: 1 muted
    int sfx = 0;          // isSfxOn: 1 muted
};

// One input: a control (button or switch) by its path of object names, "a/b/name" matched from
// the end as the game's look-ups do, or a key's work ("back", "speed").
struct ReplayInput {
    std::int64_t step = 0;  // physics steps of the battle run before it took effect
    std::string control;    // empty for a key
    std::string key;        // empty for a control
    bool paused = false;    // given while the game was paused (time scale 0, no step running)
    int line = 0;           // its line in the file it was read from (0: not read)
};

struct Replay {
    std::string gameVersion;          // the game that recorded it
    int level = 0;                    // cLevel when the battle scene was built
    std::uint64_t seed = 0;           // the random generator's seed
    std::uint64_t draws = 0;          // numbers it had given since then, when the battle began
    bool startMenu = false;           // the battle scene opened on its start menu
    float speed = 1.0f;               // the time scale when the battle scene was built
    ReplayProgress progress;          //
    double limit = 900;               // game seconds after which the battle counts as timed out
    std::int64_t steps = 0;           // the battle's length in physics steps
    std::string outcome;              // "win", "fail", "timeout", "left", "stuck"
    std::vector<ReplayInput> inputs;  // in the order they took effect
};

// The text of a replay file.
std::string replayText(const Replay& replay);

// Reads a replay's text. False on anything but a whole, well-formed replay this game can play
// (another format version, a newer game, a malformed or truncated text), with `error` naming
// `file` and the line: "FILE:LINE: what is wrong".
bool parseReplay(const std::string& text, const std::string& file, Replay& out, std::string& error);
// The same for a file on disk ("FILE: cannot be read: why" when it cannot be read).
bool readReplayFile(const std::string& path, Replay& out, std::string& error);

// Compares dotted version numbers ("1.2.10" > "1.2.9"): below 0, 0 or above 0. False in
// `valid` when either is not dotted whole numbers.
int compareVersions(const std::string& a, const std::string& b, bool& valid);

}  // namespace hg
