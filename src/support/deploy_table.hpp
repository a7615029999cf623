#pragma once
#include <climits>
#include <string>

// The nine deploy buttons of the battle screen, told apart by their object names: what each one
// costs, when it unlocks, how fast it cools down and what a press scores.
namespace hg {

enum class DeployAction { Hero, Squad, Tank, Plane, SuperBox };
enum class DeployCurrency { Coin, Rage, None };

// Unlock level of the buttons that are never locked, not even at the test level -1.
constexpr int kNeverLocked = INT_MIN;

struct DeployButton {
    const char* name;  // the button's object name
    DeployAction action;
    int heroType;             // for heroes: the type createHero takes
    DeployCurrency currency;  // what the price is tested against (and, for strikes, paid in)
    int price;                // affordable when the currency holds at least this much
    int unlockLevel;  // lowest cLevel at which a press works (kNeverLocked: no gate); the locked
                      // tip shows it, as the level grid numbers the levels
    float cooltime;   // mask fill taken off per physics step
    int score;        // added to unitScore (heroes) or otherScore (the rest)
};

// The button named `name`, or nullptr for a name outside the table.
const DeployButton* deployButton(const std::string& name);

// Every button of the table, in bar order ("h1".."h5", "s1".."s3", "superBox").
const DeployButton* deployButtons();
int deployButtonCount();

}  // namespace hg
