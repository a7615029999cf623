#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class Text;

// The free-experience offer opened from the upgrade screen. It shows captions only: no video is
// wired to it, so each of its buttons simply closes it.
class PanelWatchVideo : public Cloneable<PanelWatchVideo, Behaviour> {
public:
    Handle<Text> title;                 // the offer
    Handle<Text> notCachedTitle;        // what shows when no video is available
    Handle<Text> btnYes, btnNo, btnOK;  // button captions

    void OnClick(const std::string& name);

    const MessageTable& messages() const override;
    void start() override;
};

}  // namespace hg
