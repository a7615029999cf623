#pragma once
#include <memory>

#include "app/options.hpp"

namespace hg {

class Runtime;
class SdlFrontEnd;

// Opens the game's window on the title scene "MainMenu" (or straight into battle --level N)
// and plays until the window is closed or the game quits. Returns the exit code.
int runWindow(const Options& options);

// Runs --frames frames (default 60) of the start scene (see enterStartScene) in an off-screen
// 1280 × 720 renderer, which needs no display, and writes the last frame to --screenshot as a
// PNG. Returns 0 on success, 1 when the picture could not be made or written.
int runScreenshot(const Options& options);

// Notes when the program began: the window logs how long it took to its first frame.
void markProgramStart();

// The game's window back ends (or, `offscreen`, a silent off-screen renderer) with its battle
// controls (with `replay`, the controls of a replay's window instead); nullptr, with the reason
// on the standard error, when the video cannot start.
std::unique_ptr<SdlFrontEnd> openFrontEnd(Runtime& runtime, bool offscreen, bool replay = false);

// Loads the scene the options start in: the effect preview with --preview, battle N with
// --level N, else the title scene.
void enterStartScene(Runtime& runtime, const Options& options);

}  // namespace hg
