#pragma once
#include "platform/math.hpp"

struct SDL_TouchFingerEvent;

namespace hg {

class InputRouter;

// What the window itself was asked to do while the events were read.
struct WindowRequests {
    bool quit = false;
    bool toggleFullscreen = false;  // F11 or Alt+Enter
    // The window lost focus or was minimised, or the system is sending the app to the
    // background or ending it: a moment to keep what the player has done so far.
    bool backgrounded = false;
};

// Drains SDL's event queue into the router. Mouse positions come in window points and are
// turned into output pixels; touches come normalised and are spread over the output size.
// Touches also arrive as synthetic mouse events, which are skipped so each tap counts once.
class WindowEventPump {
public:
    WindowRequests pump(InputRouter& router, float pixelsPerPoint, const Vec2& outputSize);

private:
    void finger(const SDL_TouchFingerEvent& f, unsigned type, InputRouter& router,
                const Vec2& size);
    long long trackedFinger_ = -1;  // the finger being followed; later fingers are ignored
};

}  // namespace hg
