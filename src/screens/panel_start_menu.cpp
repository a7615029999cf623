#include "screens/panel_start_menu.hpp"

#include <algorithm>

#include "battle/enemy_hp_bar.hpp"
#include "battle/level_generator.hpp"
#include "platform/game_object.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/panel_fade.hpp"
#include "screens/panel_level.hpp"
#include "screens/panel_tutorial.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {

constexpr int kOpenLevelGrid = 2;
constexpr int kStraightIntoLevel = 3;
constexpr int kLoadTitle = 1;

void show(const Handle<GameObject>& object, bool visible) {
    if (object) object->setActive(visible);
}

void setCaption(const Handle<GameObject>& button, const char* key) {
    Text* label = button ? button->getComponentInChildren<Text>(true) : nullptr;
    if (label) label->text = Localization::Get(key);
}

}  // namespace

const MessageTable& PanelStartMenu::messages() const {
    static const MessageTable table = {
        {msgname::OnClick, &PanelStartMenu::OnClick},  // text: the clicked button's name
    };
    return table;
}

void PanelStartMenu::start() {
    setCaptions();
    if (PanelFade::returnType == kStraightIntoLevel) continueLevel();
}

void PanelStartMenu::setCaptions() {
    setCaption(btnStart, textkey::btnStart);
    setCaption(btnCon, textkey::btnContinue);
    setCaption(btnYes, textkey::btnYes);
    setCaption(btnNo, textkey::btnNo);
    setCaption(btnTitleScreen, textkey::btnTitleScreen);
    if (gameText) gameText->text = Localization::Get(textkey::startTip);
}

void PanelStartMenu::OnClick(const std::string& name) {
    GameData& data = GameData::getInstance();
    if (name == "btnStart") {
        askForNewGame();
    } else if (name == "btnNo") {
        takeQuestionBack();
    } else if (name == "btnYes") {
        data.cLevel = 0;
        data.levelPassed = 0;  // the store keeps the old value until the next victory
        continueLevel();
    } else if (name == "btnContinue") {
        // Winning the last level opens one beyond the tables: the last level is played again.
        data.cLevel = std::min(data.levelPassed, data.totalLevel - 1);
        continueLevel();
    } else if (name == "btnChooseLevel") {
        chooseLevel();
    } else if (name == "btnTitleScreen") {
        screens::returnThroughFade(kLoadTitle, panelFade.get());
    }
}

void PanelStartMenu::askForNewGame() {
    show(btnStart, false);
    show(btnCon, false);
    show(btnChooseLevel, false);
    show(btnTitleScreen, false);
    show(btnYes, true);
    show(btnNo, true);
    if (gameText) gameText->gameObject()->setActive(true);
}

void PanelStartMenu::takeQuestionBack() {
    show(btnYes, false);
    show(btnNo, false);
    if (gameText) gameText->gameObject()->setActive(false);
    show(btnStart, true);
    show(btnCon, true);  // the level grid button stays hidden until the scene loads again
    show(btnTitleScreen, true);
}

// The grid's close button brings this menu back.
void PanelStartMenu::chooseLevel() {
    if (PanelLevel* grid = screens::levelGrid(panelFade.get())) grid->returnTo = gameObject();
    if (panelFade) {
        panelFade->setActive(true);
        panelFade->sendMessage(msgname::returnTitle, kOpenLevelGrid);
    }
    Time::setTimeScale(GameData::getInstance().timeScale);
    gameObject()->setActive(false);
}

void PanelStartMenu::continueLevel() {
    gameObject()->setActive(false);
    const GameData& data = GameData::getInstance();
    if (data.cLevel == 0 && panelTutor) {
        panelTutor->setActive(true);
        // The level's name would fade away under the tutorial: it shows when the tutorial closes.
        if (auto* tutorial = panelTutor->getComponent<PanelTutorial>())
            tutorial->levelTip = panelTip;
    } else if (panelTip) {
        panelTip->setActive(true);
        panelTip->sendMessage(msgname::showLevel);
    }
    // The bar set itself up when the scene started, before a menu button chose the level.
    GameObject* bar = GameObject::find(objname::enemyhppbr);
    EnemyHpBar* enemyBase = bar ? bar->getComponent<EnemyHpBar>() : nullptr;
    if (enemyBase) enemyBase->setUpLevel();
    GameObject* enemy = GameObject::find(objname::enemy);
    LevelGenerator* waves = enemy ? enemy->getComponent<LevelGenerator>() : nullptr;
    if (waves) waves->setEnabled(true);
    GameObject* topBar = GameObject::find(objname::PanelTopBar);
    if (topBar) topBar->sendMessage(msgname::refreshView);
}

}  // namespace hg
