#pragma once
#include <functional>
#include <string>

// The result screen's way to the replay of the battle it closes, which the program's recorder
// holds (it sits above the screens): whether there is one, and keeping it under a name.
namespace hg::replayseam {

struct Saver {
    std::function<bool()> available;    // a replay of the last battle can be saved
    std::function<std::string()> save;  // saves it; its file name, or empty on failure
};

// Installed by the recorder while it records; an empty Saver when it stops.
void install(Saver saver);
bool available();
std::string save();

}  // namespace hg::replayseam
