#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace hg {

// What the command line asked for.
struct Options {
    bool headless = false;
    std::optional<int> level;  // -1..59: straight into that battle
    std::optional<std::uint64_t> seed;
    double maxSeconds = 900;  // headless battle limit in game seconds
    std::string dataDir;      // empty: the default data folder
    std::optional<int> lang;  // language id override
    std::string script;       // scenario script to run headless
    std::string screenshot;   // PNG to write
    int frames = 60;          // frames before the screenshot
    bool autoplay = false;
    bool preview = false;     // the effect preview scene instead of the game
    bool frameStats = false;  // window: log the frame parts' times every 10 s
    std::string record;       // write the battle's replay to this file
    std::string replay;       // play this replay file
    int speed = 1;            // 1, 2 or 4: a headless battle's start speed, a replay's playback
};

// Parses argv. Returns an exit code when the program should stop at once (help, version: 0;
// a bad option or value: 2, with the message printed), nothing when it should run.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace hg
