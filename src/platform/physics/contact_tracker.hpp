#pragma once
// Remembers which collider pairs touch, so that each pair reports its entry once: in the first
// step in which the two touch, and again only after a step in which they no longer meet at all.
#include <cstdint>
#include <unordered_set>

namespace hg::physics {

class ContactTracker {
public:
    // Starts a new step: pairs not seen again by endStep() have separated.
    void beginStep() { current_.clear(); }

    // Reports that colliders with serial numbers a and b are near each other this step;
    // `touching` is true when they actually meet. Returns true when this is their entry.
    bool see(std::uint32_t a, std::uint32_t b, bool touching) {
        std::uint64_t key = a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
        if (current_.count(key) != 0) return false;
        bool wasTouching = previous_.count(key) != 0;
        if (!wasTouching && !touching) return false;
        current_.insert(key);
        return !wasTouching;
    }

    void endStep() { previous_.swap(current_); }

    std::size_t touchingPairs() const { return previous_.size(); }

private:
    std::unordered_set<std::uint64_t> previous_;
    std::unordered_set<std::uint64_t> current_;
};

}  // namespace hg::physics
