#pragma once
// A set of 64-bit keys for the pairs a step sees: open addressing in one table that keeps its
// room between steps, so that a step that sees no more pairs than an earlier one allocates
// nothing (the contact tracker clears and refills two of these every step).
#include <cstdint>
#include <utility>
#include <vector>

namespace hg::physics {

class PairSet {
public:
    bool contains(std::uint64_t key) const {
        if (slots_.empty()) return false;
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            if (slots_[i] == key) return true;
            if (slots_[i] == kEmpty) return false;
        }
    }
    void insert(std::uint64_t key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            if (slots_[i] == key) return;
            if (slots_[i] != kEmpty) continue;
            slots_[i] = key;
            ++count_;
            return;
        }
    }
    void clear() {
        if (count_ == 0) return;
        slots_.assign(slots_.size(), kEmpty);
        count_ = 0;
    }
    std::size_t size() const { return count_; }
    void swap(PairSet& other) {
        slots_.swap(other.slots_);
        std::swap(count_, other.count_);
    }

private:
    // Keys are two 32-bit serial numbers, low first, and serials start at 1: never all ones.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask();
    }
    void grow() {
        std::vector<std::uint64_t> old(slots_.size() < 32 ? 64 : slots_.size() * 2, kEmpty);
        old.swap(slots_);
        count_ = 0;
        for (std::uint64_t key : old) {
            if (key != kEmpty) insert(key);
        }
    }

    std::vector<std::uint64_t> slots_;  // size a power of two, at most half full
    std::size_t count_ = 0;
};

}  // namespace hg::physics
