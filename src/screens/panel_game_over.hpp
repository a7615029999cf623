#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Text;

// The result screen that closes every battle: the outcome, four tallies, the total score and
// the crystal bonus. Its left button opens the upgrade screen, its right one continues, retries
// or returns to the start menu. It destroys itself after its first click.
class PanelGameOver : public Cloneable<PanelGameOver, Behaviour> {
public:
    Handle<Text> txt_title;  // outcome
    Handle<Text> txt_totalbuild, txt_timeused, txt_totalkilled, txt_unitscore, txt_totalscore,
        txt_bonus;  // captions
    Handle<Text> txt_totalbuildNum, txt_timeusedNum, txt_totalkilledNum, txt_unitscoreNum,
        txt_totalscoreNum,
        txt_bonusNum;                        // values
    Handle<Text> txt_btnLeft, txt_btnRight;  // button captions
    Handle<GameObject> panelUpgrade;         // the hero upgrade screen

    // unitScore + otherScore - timeelaspe, wrapping like 32-bit signed arithmetic.
    static int totalScore(int unitScore, int otherScore, int seconds);
    // The total the screen shows and keeps as the best score: never below 0, since a battle
    // cannot take points from the player.
    static int shownTotal(int total) { return total < 0 ? 0 : total; }
    // Crystals a battle pays: 3 for a first victory, 1 for a replayed one, 0 for a defeat.
    static int bonusMultiplier(bool isWin, int cLevel, int levelPassed);

    void init();
    void refreshView();
    void OnClick(const std::string& name);

    const MessageTable& messages() const override;
    void start() override;

private:
    void openUpgrade();
    void continueOn();
};

}  // namespace hg
