#pragma once
#include <array>
#include <string>

#include "platform/behaviour.hpp"

namespace hg {

// The shop: shows the super support offer and the box count. Nothing in the game sells boxes,
// so its buy button starts nothing.
class PanelBuy : public Cloneable<PanelBuy, Behaviour> {
public:
    std::array<std::string, 1> num{"x2"};  // the quantity shown for each offer

    void refreshView();
    void OnOKClick();

    const MessageTable& messages() const override;
    void start() override;

private:
    void setCaptions();
};

}  // namespace hg
