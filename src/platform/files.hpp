#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/asset_folder.hpp"

namespace hg {

// Reads a whole file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& out);

// --- Stored files (the preference store, the leaderboard) ---------------------------------------

// The largest stored file read: the store holds a few dozen short values, so anything bigger is
// not one of ours and would only cost memory.
constexpr std::size_t kStoredFileLimit = 1024 * 1024;

struct StoredFileReading {
    enum class Status { Read, Missing, NotRegular, TooLarge, Failed };
    Status status = Status::Read;
    std::string text;  // the file's bytes when Read
    std::string why;   // otherwise what stood in the way: "permission denied", "a named pipe"
};

// Reads a stored file. Only a regular file is read (a named pipe or a device neither blocks nor
// is taken in) and only up to `limit` bytes; a file that does not exist is Missing.
StoredFileReading readStoredFile(const std::string& path, std::size_t limit = kStoredFileLimit);

// Writes through a temporary file of its own (PATH.tmp-XXXXXX beside the target, so that two
// writers never share one) that is synced to disk and renamed over the target; the folder is
// synced after the rename so that the new name survives a power loss. Makes the folder if
// needed. False on failure, with `why` set to the cause ("no space left on device"); the old
// file is then untouched unless only the final folder sync failed.
bool writeFileAtomically(const std::string& path, const std::string& text,
                         std::string* why = nullptr);

// Removes the temporary files that writers killed during a save of a JSON store left in
// `folder` (NAME.json.tmp-XXXXXX). Only the one game that holds the folder's lock may call it:
// another writer's file may be in use.
void removeStaleTemporaryFiles(const std::string& folder);

// Moves a file that cannot be read out of the way as PATH.corrupt-N (the first free N) and
// returns that name; empty when it could not be moved.
std::string setFileAside(const std::string& path);

// The C library's text for an error number, starting in lower case: "permission denied".
std::string errorText(int errorNumber);

// The system calls behind readStoredFile and writeFileAtomically. Tests install their own with
// ScopedFileCalls to fail one with an error number (set errno, return -1) or to record the
// order of the calls; a call left empty is the real one.
struct FileCalls {
    std::function<int(const char* path, int flags)> openForReading;
    std::function<long(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> syncFile;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(int fd)> syncFolder;
};

class ScopedFileCalls {
public:
    explicit ScopedFileCalls(FileCalls calls);
    ~ScopedFileCalls();
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

private:
    FileCalls calls_;
    FileCalls* previous_;
};

}  // namespace hg
