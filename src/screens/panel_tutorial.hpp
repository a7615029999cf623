#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class GameObject;
class Text;

// The paged tutorial with previous, next and play buttons. It pauses the game while it is open
// (keeping the speed it found) and play resumes that speed.
class PanelTutorial : public Cloneable<PanelTutorial, Behaviour> {
public:
    Handle<GameObject> tutor0, tutor1, tutor2, tutor3, tutor4;     // scene settings: the pages
    Handle<Text> txt0, txt1, txt2, txt3, txt4;                     // scene settings: their labels
    std::optional<std::array<Handle<GameObject>, 5>> tutorpanels;  // the pages, from start on
    int cPage = 0;                                                 // the page shown
    int nPage = 4;                                 // pages that navigation runs over: 0..3
    Handle<GameObject> btnNext, btnPrev, btnPlay;  // children "btnNext", "btnPrev", "btnPlay"
    Handle<GameObject> levelTip;  // the tip that names the level once play closes the tutorial;
                                  // set by the start menu for the opening of level 0, then cleared

    void refresh();
    void OnClick(const std::string& name);

    const MessageTable& messages() const override;
    void start() override;

private:
    void setCaptions();
    void next();
    void previous();
    void play();
    void showPage(int page, bool shown);
    void setPreviousInteractable(bool interactable);
};

}  // namespace hg
