/*
 * Moves the game speed between the engine's time scale and GameData.timeScale, where scale 0 means
 * paused.
 */
#include "state/game_pause.hpp"

#include "platform/time.hpp"
#include "state/game_data.hpp"

namespace hg::gamepause {

void pauseKeepingSpeed() {
    if (Time::timeScale() != 0.0f) GameData::getInstance().timeScale = Time::timeScale();
    Time::setTimeScale(0.0f);
}

void resumeKeptSpeed() { Time::setTimeScale(GameData::getInstance().timeScale); }

bool paused() { return Time::timeScale() == 0.0f; }

float chosenSpeed() { return paused() ? GameData::getInstance().timeScale : Time::timeScale(); }

void chooseSpeed(float speed) {
    // Written as a negated comparison so that NaN is turned away along with 0 and negative speeds.
    if (!(speed > 0.0f)) return;
    GameData::getInstance().timeScale = speed;
    if (!paused()) Time::setTimeScale(speed);
}

}  // namespace hg::gamepause
