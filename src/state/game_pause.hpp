#pragma once

// Pausing and resuming the battle through the speed to return to, GameData.timeScale. A screen
// that pauses keeps the speed in force; one that pauses while another pause is in force keeps
// the earlier speed, so the speed to return to is never 0.
namespace hg::gamepause {

// Time scale 0; the speed in force is kept in GameData.timeScale unless the game is paused.
void pauseKeepingSpeed();
// Back to the kept speed.
void resumeKeptSpeed();

}  // namespace hg::gamepause
