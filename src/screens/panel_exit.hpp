#pragma once
#include <string>

#include "platform/behaviour.hpp"

namespace hg {

// The confirmation before leaving the game: yes ends the program, no closes the question.
class PanelExit : public Cloneable<PanelExit, Behaviour> {
public:
    void OnClick(const std::string& name);
    const MessageTable& messages() const override;
};

}  // namespace hg
