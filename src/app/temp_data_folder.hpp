#pragma once
#include <string>

namespace hg {

// A fresh temporary data folder for runs that must not touch the player's stored progress;
// removed with this object. Its path is empty, and `error()` says why, when none could be made.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

}  // namespace hg
