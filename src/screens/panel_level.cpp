#include "screens/panel_level.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/scene_names.hpp"

namespace hg {
namespace {
const Color kLocked{0.72f, 0.69f, 0.66f, 1};          // a dimmed button behind its lock
const char* const kNextLevelSprite = "button_green";  // the first level not won yet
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
        showProgress(*button, n);
        button->setActive(true);
    }
}

// Levels beyond the last one passed are locked: a lock over a dimmed button, the number kept
// for the click to read but not drawn. Levels before it have been won and carry a mark; the
// last one passed itself is the one to play next.
void PanelLevel::showProgress(GameObject& button, int n) const {
    const bool locked = n > getlevel;
    if (GameObject* lock = button.child(objname::levelLock)) lock->setActive(locked);
    if (GameObject* mark = button.child(objname::levelWon)) mark->setActive(n < getlevel);
    if (leveltxt) leveltxt->setEnabled(!locked);
    if (!levelimage) return;
    if (locked) levelimage->color = kLocked;
    if (n == getlevel) levelimage->sprite = kNextLevelSprite;
}

void PanelLevel::placeButton(GameObject& button, int n) const {
    UiRect* rect = button.getComponent<UiRect>();
    if (!rect || columns < 1) return;
    rect->position = {firstCell.x + static_cast<float>(n % columns) * cellSize.x,
                      firstCell.y + static_cast<float>(n / columns) * cellSize.y};
}

}  // namespace hg
