#pragma once
#include <string>
#include "platform/behaviour.hpp"

#include "platform/handle.hpp"

namespace hg {

class Image;
class Text;

// A one-line message on a plate that fades away by itself over 100 frames, also while the game
// is paused: the people limit, a button still locked, the name of the level that begins, a
// message given by its caption key, or (held a while longer) that progress could not be saved.
class PanelTip : public Cloneable<PanelTip, Behaviour> {
public:
    static constexpr float kFadePerFrame = 0.01f;
    static constexpr int kNoticeHoldFrames = 240;  // the save notice stays 4 s before it fades

    Handle<Text> mytext;     // first label on or under the tip
    Handle<Image> image;     // the tip's own image, the plate
    bool isFadeOut = false;  // set while the tip fades
    int holdFrames = 0;      // frames left at full opacity before the fade

    void PeopleReachLimit();
    void notUnlocked(int level);
    void showLevel();
    // Any other message, by its caption key: why a control did nothing, what it stands for.
    void showCaption(const std::string& key);
    void saveFailed(const std::string& cause);  // "Progress could not be saved: CAUSE"

    const MessageTable& messages() const override;
    void update() override;

private:
    void showTip(const std::string& text);
    void setOpacity(float opacity);
};

}  // namespace hg
