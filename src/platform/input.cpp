#include "platform/input.hpp"

namespace hg {
namespace {
bool pressed[static_cast<int>(Key::Count)] = {};
long long actions = 0;
}  // namespace

bool Input::getKeyDown(Key key) { return pressed[static_cast<int>(key)]; }

void Input::pressKey(Key key) {
    pressed[static_cast<int>(key)] = true;
    notePlayerAction();
}

void Input::endFrame() {
    for (bool& p : pressed) p = false;
}

long long Input::playerActions() { return actions; }

void Input::notePlayerAction() { ++actions; }

}  // namespace hg
