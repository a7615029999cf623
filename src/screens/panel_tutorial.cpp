/*
 * Steps the player through a row of tutorial pages while the game is paused. Button messages
 * arrive in OnClick by name and move cPage, the index that next and previous share; each hides the
 * old page before showing the new one. The pages can be switched only once start has filled
 * tutorpanels, and refresh can run again later to return to the first page.
 */
#include "screens/panel_tutorial.hpp"

#include "platform/game_object.hpp"
#include "platform/time.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/screen_helpers.hpp"
#include "state/game_data.hpp"
#include "state/game_pause.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg {

const MessageTable& PanelTutorial::messages() const {
    static const MessageTable table = {
        {msgname::refresh, &PanelTutorial::refresh},
        {msgname::OnClick, &PanelTutorial::OnClick},  // text: "btnNext", "btnPrev" or "btnPlay"
    };
    return table;
}

void PanelTutorial::start() {
    btnNext = gameObject()->child("btnNext");
    btnPrev = gameObject()->child("btnPrev");
    btnPlay = gameObject()->child("btnPlay");
    setPreviousInteractable(false);
    // Must come before refresh, which stops early while tutorpanels is empty.
    tutorpanels = std::array<Handle<GameObject>, 5>{tutor0, tutor1, tutor2, tutor3, tutor4};
    setCaptions();
    refresh();
}

void PanelTutorial::setCaptions() {
    const std::array<Handle<Text>*, 5> labels = {&txt0, &txt1, &txt2, &txt3, &txt4};
    // All five labels get a caption, though with nPage at 4 navigation ends at page 3.
    for (int i = 0; i < 5; ++i) screens::setCaption(labels[i]->get(), textkey::tutor(i));
    screens::setButtonCaption(btnNext.get(), textkey::Next);
    screens::setButtonCaption(btnPrev.get(), textkey::Prev);
    screens::setButtonCaption(btnPlay.get(), textkey::Play);
}

// Back to page 0, pausing the game unless it is paused already (then the stored speed stays).
void PanelTutorial::refresh() {
    cPage = 0;
    gamepause::pauseKeepingSpeed();
    if (!tutorpanels) return;  // before start: start does the rest
    for (int i = 0; i < nPage; ++i) showPage(i, false);
    showPage(0, true);
    setPreviousInteractable(false);
    screens::show(btnNext, true);
    screens::show(btnPlay, false);
}

void PanelTutorial::OnClick(const std::string& name) {
    if (name == "btnNext")
        next();
    else if (name == "btnPrev")
        previous();
    else if (name == "btnPlay")
        play();
}

void PanelTutorial::next() {
    showPage(cPage, false);
    // With nPage 4, pages 0 and 1 step on normally; from page 2 the test 3 < 3 fails, so page 3
    // opens and Play takes the place of Next.
    if (cPage + 1 < nPage - 1) {
        setPreviousInteractable(true);
        ++cPage;
    } else {
        showPage(nPage - 1, true);
        screens::show(btnNext, false);
        screens::show(btnPlay, true);
        cPage = nPage - 1;
    }
    showPage(cPage, true);
}

// Play, once reached, stays shown on every page.
void PanelTutorial::previous() {
    showPage(cPage, false);
    screens::show(btnNext, true);
    // From page 2 this goes to 1; from page 1 or 0 it lands on 0 and disables the previous button.
    if (cPage - 1 > 0) {
        --cPage;
    } else {
        setPreviousInteractable(false);
        cPage = 0;
    }
    showPage(cPage, true);
}

void PanelTutorial::play() {
    gameObject()->setActive(false);
    Time::setTimeScale(GameData::getInstance().timeScale);
    if (GameObject* tip = levelTip.get()) {
        // Cleared before the tip is shown, so a later play does not bring it up again.
        levelTip = {};
        tip->setActive(true);
        tip->sendMessage("showLevel");
    }
}

void PanelTutorial::showPage(int page, bool shown) {
    // A page outside the array, such as -1 or 5, is ignored, as is any call before start.
    if (!tutorpanels || page < 0 || page >= static_cast<int>(tutorpanels->size())) return;
    screens::show((*tutorpanels)[page], shown);
}

// A previous button that leads nowhere is disabled, and so drawn greyed.
void PanelTutorial::setPreviousInteractable(bool interactable) {
    Button* button = btnPrev ? btnPrev->getComponent<Button>() : nullptr;
    if (button) button->interactable = interactable;
}

}  // namespace hg
