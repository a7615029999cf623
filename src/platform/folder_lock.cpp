#include "platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/files.hpp"

namespace hg {

FolderLock::State FolderLock::acquire(const std::string& folder, std::string& why) {
    release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
#ifdef __EMSCRIPTEN__
    // There is no file lock in the browser: the page takes a lock of its own for the tab and,
    // when another tab of the page holds it, says why in the environment before the game starts.
    const char* inUse = std::getenv("HOUSEGUARD_DATA_IN_USE");
    if (!inUse || !*inUse) return state_ = State::Held;
    why = inUse;
    return state_ = State::Busy;
#else
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) {
        why = errorText(errno);
        return state_ = State::Failed;
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return state_ = State::Held;
    const bool busy = errno == EWOULDBLOCK;
    why = busy ? "another game is using this data folder" : errorText(errno);
    ::close(fd_);
    fd_ = -1;
    return state_ = busy ? State::Busy : State::Failed;
#endif
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this == &other) return *this;
    release();
    fd_ = other.fd_;
    state_ = other.state_;
    other.fd_ = -1;
    other.state_ = State::Free;
    return *this;
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
    fd_ = -1;
    state_ = State::Free;
}

}  // namespace hg
