#pragma once
#include <string>

#include "platform/behaviour.hpp"

namespace hg {

// The title scene's start button, until the title menu takes over: a tap fades to the battle
// scene, whose start menu then shows.
class TitleStart : public Cloneable<TitleStart, Behaviour> {
public:
    void OnClick(const std::string& name);
    const MessageTable& messages() const override;
};

}  // namespace hg
