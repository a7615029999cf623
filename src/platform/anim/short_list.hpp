#pragma once
// A short list kept inside its owner: the first N items in place, any beyond them in a vector.
// An animator's pending triggers and integer parameters are a handful, and a crowd's animators
// lie all over memory: a list stored apart would be one more read for each of them.
#include <cstddef>
#include <utility>
#include <vector>

namespace hg {

template <class T, std::size_t N>
class ShortList {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T& operator[](std::size_t i) { return i < N ? inPlace_[i] : more_[i - N]; }
    const T& operator[](std::size_t i) const { return i < N ? inPlace_[i] : more_[i - N]; }

    T& push_back(T item) {
        ++count_;
        if (count_ <= N) return inPlace_[count_ - 1] = std::move(item);
        return more_.emplace_back(std::move(item));
    }
    // Items in place keep their storage for the next ones.
    void clear() {
        count_ = 0;
        more_.clear();
    }
    // The first item `match` takes, or nullptr.
    template <class Match>
    T* findIf(Match&& match) {
        std::size_t inPlace = count_ < N ? count_ : N;
        for (std::size_t i = 0; i < inPlace; ++i) {
            if (match(inPlace_[i])) return &inPlace_[i];
        }
        for (T& item : more_) {
            if (match(item)) return &item;
        }
        return nullptr;
    }
    template <class Match>
    const T* findIf(Match&& match) const {
        return const_cast<ShortList*>(this)->findIf(std::forward<Match>(match));
    }
    // Removes every item `match` takes; the others keep their order.
    template <class Match>
    void eraseIf(Match&& match) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            if (match((*this)[i])) continue;
            if (kept != i) (*this)[kept] = std::move((*this)[i]);
            ++kept;
        }
        count_ = kept;
        if (more_.size() > (kept > N ? kept - N : 0)) more_.resize(kept > N ? kept - N : 0);
    }

private:
    std::size_t count_ = 0;  // first: an empty list is told by one read beside its owner's fields
    T inPlace_[N] = {};
    std::vector<T> more_;
};

}  // namespace hg
