#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Image;
class Runtime;
class Text;

// The controls of a replay's window, a strip along the bottom: pause, the playback speeds 1x,
// 2x and 4x, the progress bar and the time played of the battle's time. They are the only
// controls the viewer's taps reach while a replay plays.
class ReplayControls : public Cloneable<ReplayControls, Behaviour> {
public:
    static constexpr const char* kCanvas = "ReplayBar";
    static constexpr const char* kPause = "replayPause";

    Handle<Image> progressFill;  // the part of the battle played
    Handle<Text> timeText;       // "mm:ss / mm:ss"
    Handle<Text> pauseText;      // the pause button's caption
    bool paused = false;
    float speed = 1;  // battle steps at this many times real time

    // Builds the strip on a canvas of its own above the game's.
    static ReplayControls& build(Runtime& rt, float startSpeed);
    // Whether a control belongs to the strip.
    static bool owns(GameObject& control);

    void OnClick(const std::string& name);
    void setSpeed(float newSpeed);
    void cycleSpeed();  // 1x, 2x, 4x, 1x
    void togglePause();
    // Shows how far the battle has been played.
    void show(std::int64_t step, std::int64_t steps);

    const MessageTable& messages() const override;

private:
    void markSpeed();
};

}  // namespace hg
