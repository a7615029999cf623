#pragma once
#include <string>

#include "platform/behaviour.hpp"

namespace hg {

// A scene caption of its own: sets the first label on or under its object to the text of `key`
// when it starts, once the game service has selected the language.
class Caption : public Cloneable<Caption, Behaviour> {
public:
    std::string key;  // scene setting: the caption key

    Caption() = default;
    explicit Caption(std::string captionKey) : key(std::move(captionKey)) {}

    void start() override;
};

}  // namespace hg
