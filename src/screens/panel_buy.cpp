/*
 * Fills the shop's labels once at start, shows the number of boxes owned, and on closing lets the
 * game run on. The panel's own labels are found by child name under "bg", while the box count
 * belongs to an object elsewhere in the scene.
 */
#include "screens/panel_buy.hpp"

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

// Gives null for a missing parent, child or Text, so a lookup below an absent offer row needs no
// check of its own.
Text* labelOf(const GameObject* parent, const char* name) {
    GameObject* child = parent ? parent->child(name) : nullptr;
    return child ? child->getComponent<Text>() : nullptr;
}

}  // namespace

const MessageTable& PanelBuy::messages() const {
    static const MessageTable table = {
        {msgname::OnOKClick, &PanelBuy::OnOKClick},
    };
    return table;
}

void PanelBuy::start() {
    // Must come before the captions: the first call selects the language they are read in.
    GameManager::getInstance();
    setCaptions();
    refreshView();
}

// bg/Text_title, bg/btnOK, and the offer row bg/selbg0 with its price, title, quantity and buy.
void PanelBuy::setCaptions() {
    GameObject* bg = gameObject()->child("bg");
    if (!bg) return;
    GameObject* offer = bg->child("selbg0");
    screens::setCaption(labelOf(offer, "Text_price"), textkey::price(0));
    screens::setCaption(labelOf(offer, "Text_title"), textkey::superSupport);
    screens::setButtonCaption(offer ? offer->child("btnBuy") : nullptr, textkey::BUY);
    if (Text* quantity = labelOf(offer, "Text_num")) quantity->text = num[0];
    screens::setCaption(labelOf(bg, "Text_title"), textkey::itemShop);
    screens::setButtonCaption(bg->child("btnOK"), textkey::btnClose);
}

// With 3 boxes the label reads "x3". Without a box object or label nothing changes.
void PanelBuy::refreshView() {
    Text* count = screens::firstText(GameObject::find(objname::superBox));
    if (count) count->text = "x" + std::to_string(GameData::getInstance().nSuperBox);
}

void PanelBuy::OnOKClick() {
    gameObject()->setActive(false);
    // Takes the speed kept in the game data instead of a fixed 1, so a changed battle speed
    // outlasts a visit to the shop.
    Time::setTimeScale(GameData::getInstance().timeScale);
    if (Runtime::current().activeSceneName() == scenename::Game)
        GameManager::getInstance().hideBanner(false);
}

}  // namespace hg
