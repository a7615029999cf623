#pragma once

namespace hg {

// Keys the game reacts to. The window back end and scripted play press them for one frame.
enum class Key {
    Escape,  // the back key
    F,       // the game speed: 1×, 2×, 4×
    Count
};

class Input {
public:
    // True during the frame after the key went down.
    static bool getKeyDown(Key key);
    static void pressKey(Key key);  // down for the coming frame
    static void endFrame();         // called by the frame loop after lateUpdate
};

}  // namespace hg
