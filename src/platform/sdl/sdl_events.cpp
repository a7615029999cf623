/*
 * Translates SDL events into calls on the input router and collects what concerns the window in a
 * WindowRequests. Mouse and touch both end up as the same pointer calls in output pixels, so the
 * router need not know which was used. The finger being followed is the only state kept between
 * pumps, because a gesture can span many frames. Each pump empties the queue, and its request
 * flags start out false.
 */
#include "platform/sdl/sdl_events.hpp"

#include <SDL.h>

#include "platform/sdl/input_router.hpp"

namespace hg {
namespace {

struct KeyEntry {
    SDL_Keycode code;
    WindowKey key;
};
// Keypad digits share the keys of the top row, and the system's back button acts as Escape. Keys
// not listed become WindowKey::Other and still reach the router.
const KeyEntry kKeys[] = {
    {SDLK_1, WindowKey::Digit1},      {SDLK_2, WindowKey::Digit2},
    {SDLK_3, WindowKey::Digit3},      {SDLK_4, WindowKey::Digit4},
    {SDLK_5, WindowKey::Digit5},      {SDLK_6, WindowKey::Digit6},
    {SDLK_KP_1, WindowKey::Digit1},   {SDLK_KP_2, WindowKey::Digit2},
    {SDLK_KP_3, WindowKey::Digit3},   {SDLK_KP_4, WindowKey::Digit4},
    {SDLK_KP_5, WindowKey::Digit5},   {SDLK_KP_6, WindowKey::Digit6},
    {SDLK_q, WindowKey::Q},           {SDLK_w, WindowKey::W},
    {SDLK_e, WindowKey::E},           {SDLK_s, WindowKey::S},
    {SDLK_p, WindowKey::P},           {SDLK_SPACE, WindowKey::Space},
    {SDLK_ESCAPE, WindowKey::Escape}, {SDLK_AC_BACK, WindowKey::Escape},
    {SDLK_LEFT, WindowKey::Left},     {SDLK_RIGHT, WindowKey::Right},
    {SDLK_f, WindowKey::F},
};

WindowKey keyOf(SDL_Keycode code) {
    for (const KeyEntry& e : kKeys) {
        if (e.code == code) return e.key;
    }
    return WindowKey::Other;
}

// Keys that belong to the window rather than the game.
bool windowKey(const SDL_KeyboardEvent& k, WindowRequests& out) {
    bool fullscreen =
        k.keysym.sym == SDLK_F11 || (k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT) != 0);
    // Key repeats are swallowed without toggling again, so holding F11 switches once and the game
    // sees none of the presses.
    if (fullscreen && !k.repeat) out.toggleFullscreen = true;
    return fullscreen;
}

// `ppp` is output pixels per window point: at 2, a click at (100, 50) reaches the router as (200,
// 100).
void mouseEvent(const SDL_Event& e, InputRouter& router, float ppp) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            router.pointerMove(
                {static_cast<float>(e.motion.x) * ppp, static_cast<float>(e.motion.y) * ppp});
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    Vec2 p{static_cast<float>(e.button.x) * ppp, static_cast<float>(e.button.y) * ppp};
    if (e.type == SDL_MOUSEBUTTONDOWN)
        router.pointerDown(p);
    else
        router.pointerUp(p);
}

void wheelEvent(const SDL_MouseWheelEvent& w, InputRouter& router) {
    float sign = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // Scrolling down or right moves the view towards the enemy base.
    router.wheel(sign * (w.preciseX - w.preciseY));
}

}  // namespace

// Follows the first finger only; later fingers of the same gesture are ignored.
void WindowEventPump::finger(const SDL_TouchFingerEvent& f, unsigned type, InputRouter& router,
                             const Vec2& size) {
    // Touch positions run from 0 to 1: x = 0.5 on an output 1280 wide is pixel 640.
    Vec2 p{f.x * size.x, f.y * size.y};
    if (type == SDL_FINGERDOWN) {
        // -1 means no finger is followed, so a new gesture may begin.
        if (trackedFinger_ != -1) return;
        trackedFinger_ = f.fingerId;
        router.pointerDown(p);
        return;
    }
    if (f.fingerId != trackedFinger_) return;
    if (type == SDL_FINGERMOTION) {
        router.pointerMove(p);
        return;
    }
    // Fingers still resting on the screen are not taken over; the next one to be put down starts a
    // new gesture.
    trackedFinger_ = -1;
    router.pointerUp(p);
}

WindowRequests WindowEventPump::pump(InputRouter& router, float pixelsPerPoint,
                                     const Vec2& outputSize) {
    WindowRequests out;
    // Set before the events are read, so that pointer positions meet a router that knows the size
    // they were scaled to.
    router.setWindowSize(outputSize);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_KEYDOWN:
                // The router sees the press only if the window did not claim it.
                if (!windowKey(e.key, out))
                    router.keyDown(keyOf(e.key.keysym.sym), e.key.repeat != 0);
                break;
            case SDL_KEYUP:
                router.keyUp(keyOf(e.key.keysym.sym));
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                mouseEvent(e, router, pixelsPerPoint);
                break;
            case SDL_MOUSEWHEEL:
                wheelEvent(e.wheel, router);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(e.tfinger, e.type, router, outputSize);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Releases that happen while another window has the focus may not arrive here,
                    // so held input is let go now. The finger is forgotten too: left set, it would
                    // make finger() turn away each new touch.
                    router.releaseAll();
                    trackedFinger_ = -1;
                }
                // Minimising counts as going to the background but does not itself release held
                // input.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    out.backgrounded = true;
                break;
            // Mobile systems send these when the app is about to leave the screen or be ended;
            // neither sets `quit`.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_TERMINATING:
                out.backgrounded = true;
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace hg
