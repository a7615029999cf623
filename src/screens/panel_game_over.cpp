/*
 * Fills in the result screen after a battle and acts on its two buttons. Starting the panel writes
 * the captions and sets normal speed, while the figures wait for a separate refreshView message,
 * which also stores the total and submits it. Both steps read the outcome from the shared GameData
 * record, and a click on the right button changes its cLevel before the fade begins.
 */
#include "screens/panel_game_over.hpp"

#include <cstdint>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/game_manager.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {

void setNumber(const Handle<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

const MessageTable& PanelGameOver::messages() const {
    static const MessageTable table = {
        {msgname::refreshView, &PanelGameOver::refreshView},
        {msgname::OnClick, &PanelGameOver::OnClick},  // text: "btnleft" or "btnright"
    };
    return table;
}

// Unsigned arithmetic keeps an overflow defined, and a negative result survives the round trip: 10
// + 0 - 45 gives -35, which shownTotal then turns into 0.
int PanelGameOver::totalScore(int unitScore, int otherScore, int seconds) {
    const std::uint32_t sum = static_cast<std::uint32_t>(unitScore) +
                              static_cast<std::uint32_t>(otherScore) -
                              static_cast<std::uint32_t>(seconds);
    return static_cast<int>(sum);
}

// levelPassed must still hold its value from before this win: with cLevel 4 and levelPassed 4 the
// result is 3, but with levelPassed already at 5 it is 1.
int PanelGameOver::bonusMultiplier(bool isWin, int cLevel, int levelPassed) {
    if (!isWin) return 0;
    return cLevel < levelPassed ? 1 : 3;
}

void PanelGameOver::start() { init(); }

// Meant to run once per panel: a second call would store 1 as the speed in force, because the
// first has already changed it.
void PanelGameOver::init() {
    GameData& data = GameData::getInstance();
    screens::setCaption(txt_title.get(), data.isWin ? textkey::missionAcc : textkey::missionFail);
    screens::setCaption(txt_totalbuild.get(), textkey::totalBuild);
    screens::setCaption(txt_timeused.get(), textkey::timeUsed);
    screens::setCaption(txt_totalkilled.get(), textkey::totalKilled);
    screens::setCaption(txt_unitscore.get(), textkey::unitScore);
    screens::setCaption(txt_totalscore.get(), textkey::totalScore);
    screens::setCaption(txt_bonus.get(), textkey::bonus);
    screens::setCaption(txt_btnLeft.get(), textkey::upgradeHero);
    const bool lastLevel = data.cLevel >= data.totalLevel - 1;
    screens::setCaption(txt_btnRight.get(),
                        lastLevel ? textkey::btnMainMenu : textkey::btnContinue);
    // A defeat overrides either caption, on the last level too, matching continueOn, which then
    // leaves cLevel alone.
    if (!data.isWin) screens::setCaption(txt_btnRight.get(), textkey::btnRetry);
    // The screen and the fade after it run at normal speed; the speed in force is kept.
    data.timeScale = Time::timeScale();
    Time::setTimeScale(1.0f);
}

void PanelGameOver::refreshView() {
    GameData& data = GameData::getInstance();
    setNumber(txt_timeusedNum, std::to_string(data.timeelaspe) + "s");
    setNumber(txt_totalbuildNum, std::to_string(data.heroBuild));
    setNumber(txt_totalkilledNum, std::to_string(data.enemyKilled));
    setNumber(txt_unitscoreNum, std::to_string(data.unitScore));
    const int total = shownTotal(totalScore(data.unitScore, data.otherScore, data.timeelaspe));
    setNumber(txt_totalscoreNum, std::to_string(total));
    // Set before the submit call, which is handed no score.
    data.bestScore = total;  // the last battle's score, not the highest
    GameManager::getInstance().submitGameCenter();
    setNumber(txt_bonusNum,
              "x" + std::to_string(bonusMultiplier(data.isWin, data.cLevel, data.levelPassed)));
}

void PanelGameOver::OnClick(const std::string& name) {
    if (name == "btnleft")
        openUpgrade();
    else if (name == "btnright")
        continueOn();
    // Runs for any name, even an unknown one, and comes last because openUpgrade still reads this
    // panel's handle.
    Runtime::current().destroy(gameObject());
}

void PanelGameOver::openUpgrade() {
    if (panelUpgrade) {
        panelUpgrade->setActive(true);
        panelUpgrade->sendMessage(msgname::refreshView);
    }
    GameManager::getInstance().hideBanner(true);
}

void PanelGameOver::continueOn() {
    GameData& data = GameData::getInstance();
    int code = screens::kStraightIntoLevel;
    // With totalLevel 10, winning level 8 moves on to 9, and winning 9 resets to 0; init uses the
    // same bound for the button's caption, so the two must change together.
    if (data.cLevel < data.totalLevel - 1) {
        if (data.isWin) ++data.cLevel;
    } else if (data.isWin) {
        data.cLevel = 0;  // the last level won: back to the start menu
        code = screens::kReloadToStartMenu;
    }
    screens::returnThroughFade(code);
}

}  // namespace hg
