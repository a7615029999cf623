#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class Text;

// The result screen's "Save replay" button: keeps the replay of the battle just ended under a
// name of its own in the data folder's replays/, where the last ten battles come and go. It
// shows only while there is such a replay, and says so once it is saved.
class ReplaySaveButton : public Cloneable<ReplaySaveButton, Behaviour> {
public:
    Handle<Text> caption;  // the button's label

    void OnClick(const std::string& name);

    const MessageTable& messages() const override;
    void start() override;
};

}  // namespace hg
