#pragma once
#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

namespace hg {

class Text;

// The one-time explanation over the upgrade screen: shown until the player closes it once.
class PanelUpGradeTip : public Cloneable<PanelUpGradeTip, Behaviour> {
public:
    Handle<Text> myTxt;  // scene setting: the explanation

    void Close();

    const MessageTable& messages() const override;
    void start() override;
};

}  // namespace hg
