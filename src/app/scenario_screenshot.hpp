#pragma once

namespace hg {

class Runtime;
struct ScenarioBindings;

// Gives scripts `screenshot FILE`: the current frame drawn to a PNG by the same off-screen
// 1280 x 720 renderer that --screenshot uses (no display needed). The renderer opens at the
// first shot and lives as long as the bindings' last copy, which must go before the runtime.
void addScreenshotBinding(ScenarioBindings& bindings, Runtime& runtime);

}  // namespace hg
