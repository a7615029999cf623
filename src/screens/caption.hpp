#pragma once
#include <string>

#include "platform/behaviour.hpp"

namespace hg {

// A scene caption of its own: sets the first label on or under its object to the text of `key`
// whenever the object is shown, once the game service has selected the language, and again at
// once when the language changes while it is shown.
class Caption : public Cloneable<Caption, Behaviour> {
public:
    std::string key;  // scene setting: the caption key

    Caption() = default;
    explicit Caption(std::string captionKey) : key(std::move(captionKey)) {}
    Caption(const Caption& other);  // copies the key, not the subscription

    // Sets the label from the current language.
    void refresh();

    void onEnable() override;
    void onDisable() override;

private:
    int subscription_ = 0;  // the onLocalize subscription while shown; 0: none
};

}  // namespace hg
