#include "screens/panel_upgrade.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_manager.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/stored_progress.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {
constexpr int kTopLevel = 6;    // every stat goes from 0 to 6
constexpr int kLevelPrice = 1;  // crystals per level
}  // namespace

const std::array<const char*, 5>& PanelUpgrade::pageNames() {
    static const std::array<const char*, 5> names = {"blademanUI", "pistolmanUI", "bombmanUI",
                                                     "gunmanUI", "sawmanUI"};
    return names;
}

const MessageTable& PanelUpgrade::messages() const {
    static const MessageTable table = {
        {msgname::refreshView, &PanelUpgrade::refreshView},
        {msgname::OnPlusClick,
         &PanelUpgrade::onPlusClicked},  // text: "btnPlus"; the row is its parent
        {msgname::OnOKClick, &PanelUpgrade::OnOKClick},
        {msgname::OnNextClick, &PanelUpgrade::OnNextClick},
        {msgname::OnTitle, &PanelUpgrade::OnTitle},
        {msgname::OnExpClick, &PanelUpgrade::OnExpClick},
        {msgname::pageLeft, &PanelUpgrade::pageLeft},
        {msgname::pageRight, &PanelUpgrade::pageRight},
    };
    return table;
}

// Children are not active yet while the panel's own onEnable runs, so look-ups search the
// panel's subtree whatever its state before the rest of the scene.
GameObject* PanelUpgrade::lookUp(const std::string& name) const {
    if (GameObject* found = screens::findUnder(gameObject(), name)) return found;
    return screens::findAny(name);
}

void PanelUpgrade::onEnable() {
    GameManager::getInstance();  // the first use loads the stored progress
    profiles.clear();
    for (const char* name : pageNames()) profiles.emplace_back(lookUp(name));
    coinTab = lookUp("coinTab");
    txtCoin = screens::firstText(coinTab.get());
    hideAll();
    showPage(cpage);
    initView();
}

void PanelUpgrade::refreshView() { initView(); }

void PanelUpgrade::initView() {
    showCrystals();
    findRows();
    setLights();
    setCaptions();
    showPageControls();
}

// The header, the page buttons and the plus buttons follow the shown hero and the crystals.
void PanelUpgrade::showPageControls() {
    screens::setCaption(txtHeroName.get(), textkey::heroName(cpage));
    if (GameObject* left = lookUp("btnPageLeft")) left->setActive(cpage > 0);
    if (GameObject* right = lookUp("btnPageRight")) right->setActive(cpage < npages - 1);
    showPlusButtons();
}

void PanelUpgrade::showPlusButtons() {
    const GameData& data = GameData::getInstance();
    const HeroState* levels = data.heroState(cpage);
    for (int i = 0; i < 3; ++i) {
        GameObject* row = clights[i] ? clights[i]->parent() : nullptr;
        GameObject* plus = row ? row->child("btnPlus") : nullptr;
        Button* button = plus ? plus->getComponent<Button>() : nullptr;
        if (!button) continue;
        button->interactable = data.nCrystal >= kLevelPrice && levels && (*levels)[i] < kTopLevel;
    }
}

void PanelUpgrade::showCrystals() {
    if (txtCoin) txtCoin->text = "x " + std::to_string(GameData::getInstance().nCrystal);
}

void PanelUpgrade::findRows() {
    clights = {};
    for (int i = 0; i < 3; ++i) {
        GameObject* row = lookUp("sel" + std::to_string(i));
        if (!row) break;
        clights[i] = row->child("lights");
        screens::setCaption(screens::firstText(row->child("lb_type")), upTextEN[i]);
    }
}

// The continue button reads "next level", "close" in a level-menu scene, or "retry" after a
// defeat, and disappears on the last level.
void PanelUpgrade::setCaptions() {
    const GameData& data = GameData::getInstance();
    GameObject* continueButton = btnOK ? btnOK->gameObject()->parent() : nullptr;
    if (continueButton) continueButton->setActive(true);
    screens::setCaption(btnOK.get(), textkey::NextLevel);
    screens::setCaption(btnTitle.get(), textkey::btnTitle);
    screens::setCaption(btnFreeExp.get(), textkey::FREEEXP);
    if (Runtime::current().activeSceneName() == scenename::LevelMenu)
        screens::setCaption(btnOK.get(), textkey::btnClose);
    if (data.cLevel >= data.totalLevel - 1 && continueButton) continueButton->setActive(false);
    if (data.isFail) screens::setCaption(btnOK.get(), textkey::btnRetry);
    showPlainClose();
}

// The plain close keeps the scene: after a battle has ended that would drop the player into the
// finished battle, so then only the buttons that lead on are shown.
void PanelUpgrade::showPlainClose() {
    const GameData& data = GameData::getInstance();
    GameObject* plainClose = gameObject()->child("btnClose");  // the tip has its own
    if (plainClose) plainClose->setActive(!data.isWin && !data.isFail);
}

void PanelUpgrade::hideAll() {
    for (Handle<GameObject>& page : profiles) screens::show(page, false);
}

void PanelUpgrade::showPage(int page) {
    if (page >= 0 && page < static_cast<int>(profiles.size())) screens::show(profiles[page], true);
}

void PanelUpgrade::pageLeft() {
    if (cpage == 0) return;
    hideAll();
    showPage(cpage - 1);
    --cpage;
    setLights();
    showPageControls();
}

void PanelUpgrade::pageRight() {
    if (cpage + 1 > npages - 1) return;
    hideAll();
    showPage(cpage + 1);
    ++cpage;
    setLights();
    showPageControls();
}

void PanelUpgrade::setLights() {
    const HeroState* levels = GameData::getInstance().heroState(cpage);
    if (levels) setLight(*levels);
}

// Level L lights the lights crystal0..crystalL; a light that does not exist is skipped.
void PanelUpgrade::setLight(const HeroState& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        GameObject* row = clights[i].get();
        if (!row) continue;
        for (std::size_t c = 0; c < row->childCount(); ++c) {
            if (Image* light = row->childAt(c)->getComponent<Image>()) light->setEnabled(false);
        }
        for (int k = 0; k <= levels[i]; ++k) {
            GameObject* light = row->child("crystal" + std::to_string(k));
            Image* image = light ? light->getComponent<Image>() : nullptr;
            if (image) image->setEnabled(true);
        }
    }
}

void PanelUpgrade::plusLights(int no) {
    GameData& data = GameData::getInstance();
    if (data.nCrystal < kLevelPrice) return;  // no crystals: nothing changes, nothing is written
    HeroState* levels = data.heroState(cpage);
    if (levels && no >= 0 && no < 3 && (*levels)[no] < kTopLevel) {
        ++(*levels)[no];
        processNum2String(*levels, cpage);
        data.nCrystal -= kLevelPrice;
        storedprogress::requestSave();  // a purchase is kept even if the game ends on this screen
    }
    showCrystals();
    storedprogress::writeCrystals();
}

void PanelUpgrade::processNum2String(const HeroState& nums, int heroNum) {
    const std::string text = heroStateText(nums);
    log::info(text);
    Runtime::current().prefs().setString(prefkey::heroState(heroNum), text);
}

void PanelUpgrade::onPlusClicked(const std::string& /*name*/) {
    if (GameObject* button = UiEvents::clickedObject()) OnPlusClick(*button);
}

void PanelUpgrade::OnPlusClick(GameObject& g) {
    const std::string row = g.parent() ? g.parent()->name() : "";
    if (row == "sel0")
        plusLights(0);
    else if (row == "sel1")
        plusLights(1);
    else if (row == "sel2")
        plusLights(2);
    setLights();
    showPlusButtons();
}

void PanelUpgrade::OnOKClick() {
    storedprogress::save();
    close();
}

void PanelUpgrade::OnNextClick() {
    storedprogress::save();
    GameData& data = GameData::getInstance();
    if (data.isWin) ++data.cLevel;  // the next level after a victory, the same after a defeat
    screens::returnThroughFade(screens::kStraightIntoLevel);
    GameManager::getInstance().hideBanner(false);
}

void PanelUpgrade::OnTitle() {
    storedprogress::save();
    screens::returnThroughFade(screens::kReloadToStartMenu);
}

void PanelUpgrade::OnExpClick() { screens::show(panelWatchVideo, true); }

void PanelUpgrade::close() { gameObject()->setActive(false); }

}  // namespace hg
