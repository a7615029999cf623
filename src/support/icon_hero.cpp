/*
 * Carries a deploy button from press to effect. touchme() finds the table entry for the object's
 * name, checks the unlock level and readiness, and passes control to one routine per action, which
 * books its result in the shared GameData. Between presses fixedUpdate() lowers the mask and
 * recolours the image. ready() reads those two widgets back, so they hold the button's state as
 * well as show it.
 */
#include "support/icon_hero.hpp"

#include <algorithm>

#include "battle/test_generator.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_data.hpp"
#include "state/game_pause.hpp"
#include "state/scene_names.hpp"
#include "support/deploy_table.hpp"
#include "support/support_lookup.hpp"

namespace hg {
namespace {

constexpr int kSquadBlademen = 10;
constexpr int kSquadPistolmen = 5;
constexpr int kFreeBlademan = 1111;
constexpr int kFreePistolman = 1112;
const Vec3 kTankStart{-6.0f, 0, 0};
const Color kOpaque{1, 1, 1, 1};
const Color kGreyed{1, 1, 1, 0.5f};

// Where the panels are found when the scene did not assign them: they wait inactive.
const char* const kTipPanelName = objname::PanelTip;
const char* const kSupportPanelName = objname::PanelConfirmSupport;

}  // namespace

const MessageTable& IconHero::messages() const {
    static const MessageTable table = {
        {msgname::touchme, &IconHero::touchme},
    };
    return table;
}

void IconHero::start() {
    PanelTopBar = GameObject::find(objname::PanelTopBar);
    mask = gameObject()->child(objname::iconmask);
    maskImage = mask ? mask->getComponent<Image>() : nullptr;
    GameObject* main = GameObject::find(objname::GameMain);
    generator = main ? main->getComponent<TestGenerator>() : nullptr;
    img = gameObject()->getComponent<Image>();
    if (!panelTip) panelTip = findIncludingInactive(kTipPanelName);
    if (!PanelConfirmSupport) PanelConfirmSupport = findIncludingInactive(kSupportPanelName);
    if (maskImage) maskImage->fillAmount = 0;  // every button starts ready
    // A name outside the table keeps the default cooltime of 1, which clears a full mask in a
    // single step.
    const DeployButton* entry = deployButton(gameObject()->name());
    if (entry) cooltime = entry->cooltime;
    clearMask = true;
}

// Objects of one name share one text of it (GameObject::name), so its address tells a change.
const DeployButton* IconHero::entry() const {
    const std::string* name = &gameObject()->name();
    // entryName_ starts as null, so the first call does the lookup. A name without an entry is
    // remembered as null too and is not searched for at every physics step.
    if (name != entryName_) {
        entry_ = deployButton(*name);
        entryName_ = name;
    }
    return entry_;
}

void IconHero::fixedUpdate() {
    // The clamp makes the fill end on exactly 0, which the equality test in ready() relies on.
    if (clearMask && maskImage)
        maskImage->fillAmount = std::max(0.0f, maskImage->fillAmount - cooltime);
    const DeployButton* entry = this->entry();
    // A button without a currency keeps the colour it has.
    if (!entry || entry->currency == DeployCurrency::None || !img) return;
    img->color = affordable(*entry) ? kOpaque : kGreyed;
}

bool IconHero::affordable(const DeployButton& entry) const {
    const GameData& data = GameData::getInstance();
    int held = entry.currency == DeployCurrency::Coin ? data.coin : data.rage;
    return held >= entry.price;
}

bool IconHero::unlocked(const DeployButton& entry) const {
    // An entry with unlock level 1 is refused at cLevel 0 and works from 1 on; kNeverLocked is the
    // smallest int, so it passes at any level.
    return GameData::getInstance().cLevel >= entry.unlockLevel;
}

// The alpha is the one the last physics step set, not a test of the current coins.
bool IconHero::ready() const {
    // A missing mask or image counts as not ready, so such a button deploys nothing.
    if (!maskImage || maskImage->fillAmount != 0.0f) return false;
    return img && img->color.a == 1.0f;
}

void IconHero::touchme() {
    const DeployButton* entry = deployButton(gameObject()->name());
    if (!entry) {
        refreshTopBar();
        return;
    }
    // Tested before readiness, so a locked button explains itself even while it is greyed or
    // cooling down.
    if (!unlocked(*entry)) {
        showTip(msgname::notUnlocked, entry->unlockLevel);
        return;
    }
    // The super box is exempt: it has no price, and opening its panel starts no cool-down.
    if (entry->action != DeployAction::SuperBox && !ready()) return;
    switch (entry->action) {
        case DeployAction::Hero:
            // A refused hero has changed nothing, so the top bar needs no refresh.
            if (!deployHero(*entry)) return;
            break;
        case DeployAction::Squad:
            callSquad(*entry);
            break;
        case DeployAction::Tank:
            callTank(*entry);
            break;
        case DeployAction::Plane:
            callPlane(*entry);
            break;
        case DeployAction::SuperBox:
            openSuperSupport(*entry);
            break;
    }
    refreshTopBar();
}

bool IconHero::isHirable() {
    const GameData& data = GameData::getInstance();
    if (data.nPeople < data.people) return true;
    showTip(msgname::PeopleReachLimit, {});
    return false;
}

// Both refusals come before the first change, so a failed press costs no cool-down and adds no
// people or score. The coins are tested through ready() but not deducted in this method.
bool IconHero::deployHero(const DeployButton& entry) {
    if (!isHirable()) return false;
    TestGenerator* battle = generator.get();
    if (!battle) return false;  // no battle controller: nothing to deploy with
    battle->createHero(entry.heroType);
    startCoolDown();
    GameData& data = GameData::getInstance();
    ++data.nPeople;
    ++data.heroBuild;
    data.unitScore += entry.score;
    return true;
}

// Ten free blademen spread forwards, then five free pistolmen behind them; the squad comes on
// top of the people limit.
void IconHero::callSquad(const DeployButton& entry) {
    GameData& data = GameData::getInstance();
    data.otherScore += entry.score;
    startCoolDown();
    spendRage(entry);
    TestGenerator* battle = generator.get();
    if (!battle) return;
    for (int i = 0; i < kSquadBlademen + kSquadPistolmen; ++i) {
        bool blade = i < kSquadBlademen;
        GameObject* hero = battle->createHero(blade ? kFreeBlademan : kFreePistolman);
        // Blademen stand at offsets 0 to 0.9 in steps of 0.1. Pistolmen stand at -1.0 to -0.8 in
        // steps of 0.05: i = 12 gives 0.05 * 2 - 1 = -0.9.
        float offset = blade ? 0.1f * static_cast<float>(i)
                             : 0.05f * static_cast<float>(i - kSquadBlademen) - 1.0f;
        if (hero) moveAlongOwnAxes(hero->transform, {offset, 0, 0});
        // The squad skips isHirable() but still counts as people in use. With 8 of 10 places taken
        // it brings the count to 23, and hero buttons then show the limit tip until the count
        // drops below 10.
        ++data.nPeople;
    }
}

void IconHero::callTank(const DeployButton& entry) {
    GameData::getInstance().otherScore += entry.score;
    startCoolDown();
    spendRage(entry);
    GameObject* tank = GameObject::find(objname::tank);
    if (!tank) return;
    // The one tank in the scene is reused, so it is put back at its starting point before it is
    // told to move.
    tank->transform.setPosition(kTankStart);
    tank->sendMessage(msgname::startMove);
}

void IconHero::callPlane(const DeployButton& entry) {
    GameData::getInstance().otherScore += entry.score;
    startCoolDown();
    spendRage(entry);
    // The bomber is also a single reused object; Plane::startMove() leaves it where it is when a
    // strike is already under way.
    if (GameObject* plane = GameObject::find(objname::plane))
        plane->sendMessage(msgname::startMove);
}

// Pauses, keeping the speed in force for the panel to resume, and opens the super support panel.
// Without a panel to close again the game would stay paused for good, so then the press only
// refreshes the top bar.
void IconHero::openSuperSupport(const DeployButton& entry) {
    GameObject* panel = PanelConfirmSupport.get();
    if (!panel) return;
    gamepause::pauseKeepingSpeed();
    panel->setActive(true);
    panel->sendMessage(msgname::refreshView);
    GameData::getInstance().otherScore += entry.score;
}

void IconHero::startCoolDown() {
    // The full mask makes ready() false at once, so a second press before the next physics step is
    // refused although the image may still be opaque.
    if (maskImage) maskImage->fillAmount = 1.0f;
}

void IconHero::spendRage(const DeployButton& entry) { GameData::getInstance().rage -= entry.price; }

void IconHero::showTip(const std::string& message, const MessageArg& arg) {
    // Without a tip panel the press is still refused, just without a message.
    GameObject* tip = panelTip.get();
    if (!tip) return;
    tip->setActive(true);
    tip->sendMessage(message, arg);
}

void IconHero::refreshTopBar() {
    // touchme() calls this after the action, so the bar is told to refresh once the counts and
    // rage have changed.
    if (GameObject* bar = PanelTopBar.get()) bar->sendMessage(msgname::refreshView);
}

}  // namespace hg
