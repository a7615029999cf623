#pragma once
#include <cstdint>
#include <string>

#include "state/replay.hpp"

namespace hg {

class Runtime;

// Plays a replay's inputs back into a runtime. enterBattle() builds the battle scene as the
// recorded one began; from then on each input is given right after the physics step it was
// recorded at (the step listener), as the built-in player gives its own. While the game is
// paused no step runs: the inputs recorded during a pause are given one a frame, before the
// frame, once the game is paused, so that what a click opens starts before the next click, as
// it did for the player.
class ReplayPlayer {
public:
    ReplayPlayer(Runtime& runtime, Replay replay, std::string file);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Brings the random generator to where it stood, sets the speed and builds the battle scene
    // (straight into the level, or on its start menu).
    void enterBattle();
    // Every control the inputs name must be in the battle scene now; false with "FILE:LINE:
    // ..." in `error` for the first that is not.
    bool checkControls(std::string& error) const;
    // Gives the inputs from the next step on.
    void install();
    // Before every frame: the inputs due while the game is paused.
    void beforeFrame();

    const Replay& replay() const { return replay_; }
    // Physics steps of the battle played so far.
    std::int64_t battleStep() const;
    // The steps the replay still has to play (0 at its end).
    std::int64_t stepsLeft() const;
    // Inputs that could not be given when they were due (a replay out of step with the game).
    int missed() const { return missed_; }

private:
    void giveDue(bool beforeFrame);
    void give(const ReplayInput& input);

    Runtime& runtime_;
    Replay replay_;
    std::string file_;
    std::int64_t startStep_ = 0;
    std::size_t next_ = 0;
    int listener_ = 0;
    int missed_ = 0;
};

}  // namespace hg
