#pragma once

namespace hg {

// Keys the game reacts to. The window back end and scripted play press them for one frame.
// The number keys are read by the effect preview scene; the battle takes its digits as
// shortcuts of the window instead.
enum class Key {
    Escape,  // the back key
    F,       // the game speed: 1×, 2×, 4×
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Count
};

// The number key 1..6, or Key::Count for any other number.
Key digitKey(int number);

class Input {
public:
    // True during the frame after the key went down.
    static bool getKeyDown(Key key);
    static void pressKey(Key key);  // down for the coming frame
    static void endFrame();         // called by the frame loop after lateUpdate

    // Counts what the player does: taps and drags (delivered or not), wheel turns, key presses
    // and clicks of scripted play. Something that waits for "any input" compares the count.
    static long long playerActions();
    static void notePlayerAction();
};

}  // namespace hg
