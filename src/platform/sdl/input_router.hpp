#pragma once
#include <map>
#include <set>
#include <string>

#include "platform/camera.hpp"
#include "platform/math.hpp"

namespace hg {

// Keys the window reacts to, independent of any input library.
enum class WindowKey {
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Q,
    W,
    E,
    S,
    P,
    Space,
    Escape,
    F,
    Left,
    Right,
    Other
};

// What the window's pointer and keys do to the game. Taps (a press and release that barely
// moved) go to the top-most interactable widget; drags, the wheel and the arrow keys pan the
// main camera along x within the limits, in the scenes that allow panning; shortcut keys press
// named buttons exactly as a tap on their centre would (nothing when a panel covers them);
// Escape is the back key; F is the game's speed key; the number keys 1..6 are also pressed as
// the game's own keys.
class InputRouter {
public:
    struct Config {
        std::map<WindowKey, std::string> shortcuts;  // key → name of the button it presses
        std::set<std::string> panScenes;             // scenes whose camera pans
        PanLimits limits;
        float wheelStep = 0.6f;       // world units per wheel notch
        float keySpeed = 6.0f;        // world units per second while an arrow key is held
        float dragThreshold = 10.0f;  // canvas pixels a press may move and still be a tap
    };

    explicit InputRouter(Config config);

    void setWindowSize(const Vec2& pixels) { window_ = pixels; }
    void pointerDown(const Vec2& windowPoint);
    void pointerMove(const Vec2& windowPoint);
    void pointerUp(const Vec2& windowPoint);
    // Positive notches pan towards the right end.
    void wheel(float notches);
    void keyDown(WindowKey key, bool repeat);
    void keyUp(WindowKey key);
    // Pans for held arrow keys; call once a frame with the frame's real time.
    void update(float seconds);
    void releaseAll();  // focus lost: nothing stays held

    // Moves the main camera by dx world units, clamped; false when this scene does not pan or
    // there is no camera.
    bool pan(float dx);

private:
    float windowPixelsPerUnit() const;
    static void pressDigit(WindowKey key);  // the game's own key for a number key

    Config config_;
    Vec2 window_{1280, 720};
    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 pressAt_;
    Vec2 lastAt_;
    bool leftHeld_ = false, rightHeld_ = false;
};

}  // namespace hg
