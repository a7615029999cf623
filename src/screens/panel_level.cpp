#include "screens/panel_level.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"

namespace hg {
namespace {
const Color kLocked{0, 0, 0, 1};
const Color kLockedLabel{0.7f, 0.7f, 0.72f, 1};  // keeps the number readable on black
}  // namespace

const MessageTable& PanelLevel::messages() const {
    static const MessageTable table = {
        {"OnClick", &PanelLevel::OnClick},  // text: "btnClose"
    };
    return table;
}

void PanelLevel::OnClick(const std::string& name) {
    if (name == "btnClose") close();
}

void PanelLevel::close() {
    if (Text* tip = screens::firstText(screens::findUnder(gameObject(), "TipsLevel")))
        tip->text = " ";
    gameObject()->setActive(false);
    screens::show(returnTo, true);
    returnTo = {};
}

void PanelLevel::start() {
    const GameData& data = GameData::getInstance();
    getlevel = data.levelPassed;
    getlevelCount = data.totalLevel;
    CreatLevel();
}

// Each button is named by its number, so that it can be found by its label. The levels are
// numbered 0 to getlevelCount - 1; no button names a level beyond them.
void PanelLevel::CreatLevel() {
    if (!levelButton) return;
    for (int n = 0; n < getlevelCount; ++n) {
        GameObject* button = Runtime::current().instantiate(*levelButton.get(), Vec3{});
        button->setName(std::to_string(n));
        button->setParent(gameObject(), false);
        placeButton(*button, n);
        cbutton = button;
        leveltxt = screens::firstText(button);
        levelimage = button->getComponent<Image>();
        if (leveltxt) leveltxt->text = std::to_string(n);
        if (n > getlevel) {
            if (levelimage) levelimage->color = kLocked;
            if (leveltxt) leveltxt->color = kLockedLabel;
        }
        button->setActive(true);
    }
}

void PanelLevel::placeButton(GameObject& button, int n) const {
    UiRect* rect = button.getComponent<UiRect>();
    if (!rect || columns < 1) return;
    rect->position = {firstCell.x + static_cast<float>(n % columns) * cellSize.x,
                      firstCell.y + static_cast<float>(n / columns) * cellSize.y};
}

}  // namespace hg
