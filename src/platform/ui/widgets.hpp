#pragma once
#include <functional>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/render/draw_registry.hpp"

namespace hg {

// Placement of a UI object on the canvas, in reference pixels (1280 × 720, y grows downwards):
// the centre of its rectangle as an offset from its parent's centre, and its size.
class UiRect final : public Cloneable<UiRect, Component> {
public:
    static constexpr ComponentKind kKind = ComponentKind::UiRect;
    ComponentKind kind() const override { return kKind; }
    Vec2 position;  // centre, relative to the parent's centre
    Vec2 size{100, 40};
    // The rectangle's centre on the canvas (walking the parents' UiRects).
    Vec2 canvasCentre() const;
    bool contains(const Vec2& canvasPoint) const;
    // The size it covers: a canvas root covers the whole reference canvas.
    Vec2 canvasSize() const;
};

// Marks the root of a screen-space UI tree; its children draw on top of the world, in order.
class Canvas final : public Cloneable<Canvas, Component> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Canvas;
    ComponentKind kind() const override { return kKind; }
    int sortOrder = 0;  // canvases with higher order draw (and take taps) above lower ones

    void onEnable() override;
    void onDisable() override;

private:
    friend class DrawRegistry;
    RegistryPlace registryPlace_;  // in the runtime's list of live canvases
};

// Something drawn on the canvas.
class Graphic : public Behaviour {
public:
    Color color;
    bool raycastTarget = true;  // whether taps can land on it
};

// A sprite or plain coloured rectangle; a fill amount below 1 draws only part of it.
class Image final : public Cloneable<Image, Graphic> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Image;
    ComponentKind kind() const override { return kKind; }
    enum class FillMethod { None, Horizontal, Radial360 };
    std::string sprite;  // name of an SVG in assets/sprites without extension; empty: plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    bool fillClockwise = true;

    // Whether a canvas point inside this image's rect lies in its filled part. Horizontal fills
    // from the left edge; Radial360 sweeps from twelve o'clock around the centre.
    bool fillCovers(const Vec2& canvasPoint) const;
    // The same for a point of the unit square (u from the left, v from the top, both 0..1).
    static bool fillCoversUnit(FillMethod method, float amount, bool clockwise, const Vec2& uv);
};

// A text label.
class Text final : public Cloneable<Text, Graphic> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Text;
    ComponentKind kind() const override { return kKind; }
    enum class Align { Left, Centre, Right };
    std::string text;
    int fontSize = 24;
    Align alignment = Align::Centre;
};

// A tappable button. A tap sends `message` to `target` with the clicked object's name as its
// text argument; the handler can read the object itself from UiEvents::clickedObject().
// A button without a target sends the message to its own object.
class Button final : public Cloneable<Button, Behaviour> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Button;
    ComponentKind kind() const override { return kKind; }
    bool interactable = true;
    ObjectHandle target;
    std::string message = "OnClick";
    bool quiet = false;  // what it does makes a sound of its own: taps make no click
};

// An on/off switch. A tap flips isOn and sends `message` to `target` with the toggle's name.
// Its child "Background" is the image that shows the switch. Without a target the message goes
// to the toggle's own object.
class Toggle final : public Cloneable<Toggle, Behaviour> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Toggle;
    ComponentKind kind() const override { return kKind; }
    bool isOn = false;
    bool interactable = true;
    ObjectHandle target;
    std::string message = "OnToggle";
    ObjectHandle graphic;  // optional check mark: its graphics are enabled exactly while isOn
    // Sets isOn; sends the message only when the value changes and notify is true.
    void setIsOn(bool on, bool notify = true);

    void onEnable() override;  // shows the check mark as isOn says

private:
    void showCheckMark();
};

// The one click path shared by real taps, keyboard shortcuts and scripted play.
class UiEvents {
public:
    // Taps the button or toggle on `object` if it is active, enabled and interactable.
    // Returns whether the tap was taken.
    static bool click(GameObject& object);
    // The top-most active, interactable button or toggle under a canvas point, or nullptr.
    static GameObject* hitTest(const Vec2& canvasPoint);
    // The player's tap: whatever hitTest finds is clicked and the tap listener hears of it;
    // false when nothing was hit.
    static bool tap(const Vec2& canvasPoint);
    // The player's press of `object` by a key: a click the tap listener hears of, like a tap.
    static bool press(GameObject& object);
    // Told of every control the player taps or presses (not of scripted clicks), unless it is
    // a quiet button. Empty: nobody listens.
    static void setTapListener(std::function<void(GameObject& control)> listener);

    // The control a finger or the mouse button is held down on, drawn pressed until it is let
    // go: hold() takes whatever hitTest finds there (nothing: none is held).
    static void hold(const Vec2& canvasPoint);
    static void holdWindow(const Vec2& windowPoint, const Vec2& windowSize);
    static void release();
    static GameObject* heldObject();
    // The player's inputs as they enter the game, for a recording: every click taken that no
    // other click's handler and no key's action makes (scripted and built-in players' clicks
    // included), and every key action. Empty members: nobody listens.
    struct InputListener {
        std::function<void(GameObject& control)> control;
        std::function<void(const std::string& key)> key;
    };
    static void setInputListener(InputListener listener);
    // The work of a key while it lives (the back key, the speed key): heard as that key, and
    // the clicks it makes are not heard on their own, so that a replay presses the key again.
    class KeyAction {
    public:
        explicit KeyAction(const std::string& key);
        ~KeyAction();
        KeyAction(const KeyAction&) = delete;
        KeyAction& operator=(const KeyAction&) = delete;
    };
    // Which controls the player's taps and presses may reach (a replay's window lets only its
    // own controls take them); empty: all.
    static void setTapFilter(std::function<bool(GameObject& control)> allows);

    // The object whose click is being delivered (nullptr outside a click). A toggle's value
    // change reports the toggle here too, whether a tap or setIsOn made it.
    static GameObject* clickedObject();
    // Window pixels to the reference canvas, then tap(): what the window back end calls.
    static bool tapWindow(const Vec2& windowPoint, const Vec2& windowSize);
};

}  // namespace hg
