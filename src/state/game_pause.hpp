#pragma once

// Pausing and resuming the battle through the speed to return to, GameData.timeScale. A screen
// that pauses keeps the speed in force; one that pauses while another pause is in force keeps
// the earlier speed, so the speed to return to is never 0.
namespace hg::gamepause {

// Time scale 0; the speed in force is kept in GameData.timeScale unless the game is paused.
void pauseKeepingSpeed();
// Back to the kept speed.
void resumeKeptSpeed();

// A pause is in force: the time scale is 0.
bool paused();
// The game speed the player has chosen: the time scale, or during a pause the speed to return to.
float chosenSpeed();
// Chooses a game speed above 0: kept as the speed to return to, and in force at once unless a
// pause is, which then resumes at it.
void chooseSpeed(float speed);

}  // namespace hg::gamepause
