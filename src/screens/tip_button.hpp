#pragma once
#include <string>

#include "platform/behaviour.hpp"

namespace hg {

class GameObject;

// Makes a picture that looks tappable say what it stands for: a tap shows the text of `key` on
// the scene's tip panel "PanelTip".
class TipButton : public Cloneable<TipButton, Behaviour> {
public:
    std::string key;  // scene setting: the caption key of the explanation

    void OnClick(const std::string& name);

    const MessageTable& messages() const override;

    // Turns `picture` into such a button (a Button that reports to this behaviour).
    static void addTo(GameObject* picture, const std::string& key);
};

}  // namespace hg
