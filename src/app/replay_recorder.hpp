#pragma once
#include <cstdint>
#include <string>

#include "state/replay.hpp"

namespace hg {

class GameObject;
class Runtime;

// Records the battles a runtime plays. A recording begins when the battle scene is built (the
// level, the random generator's seed and how far it has gone, the speed and the stored progress
// the battle depends on), takes every input where it enters the game (each click UiEvents
// takes, whoever makes it, and the back and speed keys' work) with the battle's physics step,
// and ends at the battle's outcome, when the player leaves the battle (the fade to black starts)
// or when the scene goes. A finished replay is written to `file` (if any) and, with
// `keepInFolder`, kept in the data folder's replays/ (the last ten).
class ReplayRecorder {
public:
    struct Settings {
        std::string file;           // written after every battle; empty: none
        bool keepInFolder = false;  // also kept in DATA/replays
        double limit = 0;           // the battle's game-time limit; 0: none (the window)
    };

    ReplayRecorder(Runtime& runtime, Settings settings);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Ends the battle being recorded as `outcome` after `endStep` steps of the run (a headless
    // battle's end); inputs after that step are left out. False when none was being recorded or
    // the replay could not be written.
    bool finish(const std::string& outcome, std::int64_t endStep);

    bool recording() const { return recording_; }
    const Replay& last() const { return last_; }  // the last finished replay
    bool hasLast() const { return hasLast_; }

    // The shortest path of object names ("a/b/name") that finds this control among the
    // loaded scenes as a replay looks it up.
    static std::string controlPath(const Runtime& runtime, GameObject& control);

private:
    void begin();
    void captureProgress();
    void note(ReplayInput input);
    void afterStep();
    void end(const std::string& outcome, std::int64_t endStep);
    bool write();
    std::string saveUnderName();

    Runtime& runtime_;
    Settings settings_;
    int loading_ = 0, unloaded_ = 0, step_ = 0, quit_ = 0;
    bool recording_ = false;
    bool progressTaken_ = false;
    std::int64_t startStep_ = 0;
    Replay current_;
    Replay last_;
    bool hasLast_ = false;
    std::string savedName_;  // the last replay's own name, once the player saved it
};

}  // namespace hg
