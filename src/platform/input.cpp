/*
 * Keeps the keys pressed in the current frame and a running count of player actions; pressKey
 * feeds both, and endFrame clears just the keys.
 */
#include "platform/input.hpp"

namespace hg {
namespace {
bool pressed[static_cast<int>(Key::Count)] = {};
long long actions = 0;
}  // namespace

Key digitKey(int number) {
    if (number < 1 || number > 6) return Key::Count;
    // Relies on the digit keys having consecutive values: 3 gives Digit1 + 2.
    return static_cast<Key>(static_cast<int>(Key::Digit1) + number - 1);
}

bool Input::getKeyDown(Key key) { return key != Key::Count && pressed[static_cast<int>(key)]; }

void Input::pressKey(Key key) {
    if (key == Key::Count) return;
    pressed[static_cast<int>(key)] = true;
    notePlayerAction();
}

void Input::endFrame() {
    for (bool& p : pressed) p = false;
}

long long Input::playerActions() { return actions; }

void Input::notePlayerAction() { ++actions; }

}  // namespace hg
