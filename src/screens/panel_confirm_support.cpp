#include "screens/panel_confirm_support.hpp"

#include "platform/game_object.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "services/ads_standin.hpp"
#include "state/game_data.hpp"
#include "state/game_pause.hpp"
#include "state/scene_names.hpp"
#include "state/stored_progress.hpp"
#include "state/text_keys.hpp"

namespace hg {
namespace {

// Hides or shows a button by its image and its first label.
void setButtonShown(const Handle<GameObject>& button, bool shown) {
    if (!button) return;
    if (Image* image = button->getComponent<Image>()) image->setEnabled(shown);
    if (Text* label = screens::firstText(button.get())) label->setEnabled(shown);
}

void showBoxCount() {
    GameObject* box = GameObject::find(objname::superBox);
    if (Text* label = screens::firstText(box))
        label->text = "x" + std::to_string(GameData::getInstance().nSuperBox);
}

}  // namespace

const MessageTable& PanelConfirmSupport::messages() const {
    static const MessageTable table = {
        {msgname::refreshView, &PanelConfirmSupport::refreshView},
        {msgname::OnClick, &PanelConfirmSupport::OnClick},  // text: "btnYes", "btnNo" or "btnBuy"
    };
    return table;
}

void PanelConfirmSupport::start() {
    adsService().initialize(adsSettings().gameId, false);
    adsService().addListener(this);
    refreshView();
}

void PanelConfirmSupport::onDestroy() { adsService().removeListener(this); }

void PanelConfirmSupport::refreshView() {
    btnBuy = gameObject()->child("btnBuy");
    btnYes = gameObject()->child("btnYes");
    const bool noBox = GameData::getInstance().nSuperBox < 1;
    screens::setCaption(txt_title.get(), noBox ? textkey::NoSupport : textkey::askSupport);
    screens::setCaption(txt_context.get(), noBox ? textkey::UseSupport : textkey::supportRule);
    screens::setCaption(txt_btnYes.get(), textkey::btnYes);
    screens::setCaption(txt_btnNo.get(), textkey::btnNo);
    if (noBox) screens::setCaption(txt_btnBuy.get(), textkey::Shop);
    setButtonShown(btnYes, !noBox);
    setButtonShown(btnBuy, noBox);
}

void PanelConfirmSupport::OnClick(const std::string& name) {
    if (name == "btnYes") {
        useBox();
        resume();
    } else if (name == "btnNo") {
        resume();
    } else if (name == "btnBuy") {
        ShowRewardedVideo();  // the game stays paused while the video plays
    }
    gameObject()->setActive(false);
}

void PanelConfirmSupport::useBox() {
    GameData& data = GameData::getInstance();
    if (data.nSuperBox < 1) return;
    --data.nSuperBox;
    data.coin += kCoins;
    data.rage += kRage;
    GameObject* box = GameObject::find(objname::superBox);
    GameObject* mask = box ? box->child(objname::iconmask) : nullptr;
    if (Image* image = mask ? mask->getComponent<Image>() : nullptr)
        image->fillAmount = 1.0f;  // cool-down anew
    if (GameObject* topBar = GameObject::find(objname::PanelTopBar))
        topBar->sendMessage(msgname::refreshView);
    storedprogress::writeSuperBoxes();
    storedprogress::save();
}

void PanelConfirmSupport::resume() { gamepause::resumeKeptSpeed(); }

// A video that cannot be shown leaves nothing to wait for: the battle goes on, and the tip says
// why nothing played.
void PanelConfirmSupport::ShowRewardedVideo() {
    if (adsService().isReady(myPlacementId)) {
        adsService().show(myPlacementId);
        return;
    }
    resume();
    if (GameObject* tip = screens::findAny("PanelTip")) {
        tip->setActive(true);
        tip->sendMessage("showCaption", std::string(textkey::videoNotReady));
    }
}

void PanelConfirmSupport::onAdsReady(const std::string& /*placementId*/) {}
void PanelConfirmSupport::onAdsError(const std::string& /*message*/) {}
void PanelConfirmSupport::onAdsStart(const std::string& /*placementId*/) {}

// Any placement but the free crystals' counts, and the panel may be hidden by now: only a
// finished video pays. A skipped or failed one pays nothing, and the battle goes on at the speed
// it had. The free crystals' video pays its own reward.
void PanelConfirmSupport::onAdsFinish(const std::string& placementId, ShowResult result) {
    if (placementId == AdsStandin::kCrystalPlacement) return;
    if (result != ShowResult::Finished) {
        resume();
        return;
    }
    grantBox();
}

void PanelConfirmSupport::grantBox() {
    GameData& data = GameData::getInstance();
    data.nSuperBox = grown(data.nSuperBox, 1);
    showBoxCount();
    resume();
    storedprogress::writeSuperBoxes();
    storedprogress::save();
}

}  // namespace hg
