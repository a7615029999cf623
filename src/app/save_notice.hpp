#pragma once

namespace hg {

class Runtime;

// Shows, once a run, why its saves failed or were turned off ("Progress could not be saved:
// no space left on device") on the tip plate "PanelTip" of the loaded scene. Called after every
// frame of the window; a notice waits for a scene with a tip plate.
void showSaveNotice(Runtime& runtime);

}  // namespace hg
