#pragma once
#include "platform/behaviour.hpp"

namespace hg {

// Base of the behaviours that are cloned from started templates. Its copy takes the enabled
// flag and nothing of the runtime's bookkeeping (started, hook mask), so a clone of a template
// that has already started still runs its own start; the derived fields copy as usual.
class FreshBehaviour : public Behaviour {
public:
    FreshBehaviour() = default;
    FreshBehaviour(const FreshBehaviour& other) : Behaviour() { setEnabled(other.enabled()); }
};

}  // namespace hg
