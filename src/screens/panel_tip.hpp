#pragma once
#include <string>
#include "platform/behaviour.hpp"

#include "platform/handle.hpp"

namespace hg {

class Image;
class Text;

// A one-line message on a plate that fades away by itself over 100 frames, also while the game
// is paused: the people limit, a button still locked, the name of the level that begins, or a
// message given by its caption key.
class PanelTip : public Cloneable<PanelTip, Behaviour> {
public:
    static constexpr float kFadePerFrame = 0.01f;

    Handle<Text> mytext;     // first label on or under the tip
    Handle<Image> image;     // the tip's own image, the plate
    bool isFadeOut = false;  // set while the tip fades

    void PeopleReachLimit();
    void notUnlocked(int level);
    void showLevel();
    // Any other message, by its caption key: why a control did nothing, what it stands for.
    void showCaption(const std::string& key);

    const MessageTable& messages() const override;
    void update() override;

private:
    void showTip(const std::string& text);
    void setOpacity(float opacity);
};

}  // namespace hg
