#pragma once
#include <string>

namespace hg {

// The advisory lock (flock) on DATA/houseguard.lock that a game holds on its data folder while
// it runs, so that a second game on the same folder knows it is not alone and leaves the files
// alone. The system releases the lock when the holder ends, however it ends, so a game that was
// killed never blocks the next one; the lock file itself stays (removing it would race with a
// game taking it).
class FolderLock {
public:
    enum class State { Free, Held, Busy, Failed };
    static constexpr const char* kFileName = "houseguard.lock";

    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), state_(other.state_) {
        other.fd_ = -1;
        other.state_ = State::Free;
    }
    FolderLock& operator=(FolderLock&& other) noexcept;

    // Takes the lock of `folder`, making the folder if needed. Busy when another game holds it;
    // Failed (with `why`) when the lock file cannot be made, as in a read-only folder.
    State acquire(const std::string& folder, std::string& why);
    void release();
    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Free;
};

}  // namespace hg
