#pragma once
#include <cstdint>

namespace hg {

// Game time as the behaviours see it; the runtime advances it once per frame.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;  // one physics step of game time

    static double time();  // scaled game seconds since the runtime started
    static double unscaledTime();
    static float deltaTime();  // scaled; the fixed step inside fixedUpdate
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::int64_t frameCount();
    static std::int64_t fixedStepCount();  // physics steps run so far
};

}  // namespace hg
