#include "screens/panel_exit.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"

namespace hg {

const MessageTable& PanelExit::messages() const {
    static const MessageTable table = {
        {msgname::OnClick, &PanelExit::OnClick},  // text: "btnYes" or "btnNo"
    };
    return table;
}

void PanelExit::OnClick(const std::string& name) {
    if (name == "btnYes")
        Runtime::current().quit(0);  // behaviours and listeners hear of it first
    else if (name == "btnNo")
        gameObject()->setActive(false);
}

}  // namespace hg
