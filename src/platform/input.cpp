#include "platform/input.hpp"

namespace hg {
namespace {
bool pressed[static_cast<int>(Key::Count)] = {};
}

bool Input::getKeyDown(Key key) { return pressed[static_cast<int>(key)]; }

void Input::pressKey(Key key) { pressed[static_cast<int>(key)] = true; }

void Input::endFrame() {
    for (bool& p : pressed) p = false;
}

}  // namespace hg
