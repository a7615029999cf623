#pragma once

namespace hg {

class GameObject;
struct UiDraw;
struct Viewport;

// How a button or switch answers the player on screen. While held down it is drawn darker and
// a little smaller about its own centre, everything on it alike (its image, icon and caption);
// while it cannot act (not interactable) it is drawn faded: its colours greyed and half see-
// through, since a tint alone cannot take the colour out of a sprite. Only the picture changes:
// the widgets' colours and rectangles stay as the game set them.
struct ControlLook {
    static constexpr float kPressedScale = 0.94f;
    static constexpr float kPressedShade = 0.78f;  // colour kept while held
    static constexpr float kGreyedShade = 0.85f;   // brightness kept while it cannot act
    static constexpr float kGreyedColour = 0.3f;   // share of the colour left over the grey
    static constexpr float kGreyedAlpha = 0.5f;    // opacity kept while it cannot act

    // Adjusts one item of the UI draw list that `object` draws, for the control that owns it:
    // the object itself or its nearest ancestor with a Button or Toggle, below the canvas.
    static void apply(UiDraw& d, const GameObject& object, const Viewport& view);
};

}  // namespace hg
