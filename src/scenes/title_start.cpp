/*
 * Turns a tap on the start button into a message to the fade panel, found by name; without that
 * panel the tap does nothing.
 */
#include "scenes/title_start.hpp"

#include "platform/game_object.hpp"

namespace hg {
namespace {
constexpr int kLoadBattleWithMenu = -1;
}  // namespace

const MessageTable& TitleStart::messages() const {
    static const MessageTable table = {
        {"OnClick", &TitleStart::OnClick},  // text: the clicked button's name
    };
    return table;
}

void TitleStart::OnClick(const std::string& name) {
    // Clicks from other buttons are ignored.
    if (name != "btnStart") return;
    GameObject* fade = GameObject::find("PanelFade");
    if (fade) fade->sendMessage("returnTitle", kLoadBattleWithMenu);
}

}  // namespace hg
