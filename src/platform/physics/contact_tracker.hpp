#pragma once
// Remembers which collider pairs touch, so that each pair reports its entry once: in the first
// step in which the two touch, and again only after a step in which they no longer meet at all.
#include <cstdint>

#include "platform/physics/pair_set.hpp"

namespace hg::physics {

class ContactTracker {
public:
    // Starts a new step: pairs not seen again by endStep() have separated.
    void beginStep() { current_.clear(); }

    // Reports that colliders with serial numbers a and b are near each other this step;
    // `touching` is true when they actually meet. Returns true when this is their entry.
    bool see(std::uint32_t a, std::uint32_t b, bool touching) {
        std::uint64_t key = a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
        if (current_.contains(key)) return false;
        bool wasTouching = previous_.contains(key);
        if (!wasTouching && !touching) return false;
        current_.insert(key);
        return !wasTouching;
    }

    void endStep() { previous_.swap(current_); }

    std::size_t touchingPairs() const { return previous_.size(); }

private:
    PairSet previous_;
    PairSet current_;
};

}  // namespace hg::physics
