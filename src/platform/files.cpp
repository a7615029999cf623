#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hg {
namespace {

namespace fs = std::filesystem;

FileCalls* installedCalls = nullptr;

int callOpenForReading(const char* path, int flags) {
    if (installedCalls && installedCalls->openForReading)
        return installedCalls->openForReading(path, flags);
    return ::open(path, flags);
}
long callWrite(int fd, const void* data, std::size_t size) {
    if (installedCalls && installedCalls->write) return installedCalls->write(fd, data, size);
    return static_cast<long>(::write(fd, data, size));
}
// In the browser the data folder is memory that the page copies to its persistent storage
// itself (src/app/web), so there is nothing to sync.
int callSyncFile(int fd) {
    if (installedCalls && installedCalls->syncFile) return installedCalls->syncFile(fd);
#ifdef __EMSCRIPTEN__
    return 0;
#else
    return ::fsync(fd);
#endif
}
int callRename(const char* from, const char* to) {
    if (installedCalls && installedCalls->rename) return installedCalls->rename(from, to);
    return std::rename(from, to);
}
int callSyncFolder(int fd) {
    if (installedCalls && installedCalls->syncFolder) return installedCalls->syncFolder(fd);
#ifdef __EMSCRIPTEN__
    return 0;
#else
    return ::fsync(fd);
#endif
}

// What a path that is no regular file is, for the warning.
std::string kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string tooLarge(std::size_t limit) {
    return "larger than " + std::to_string(limit / 1024) + " KB";
}

// Reads at most limit + 1 bytes, so that a file grown past the limit since fstat is seen.
StoredFileReading readOpenFile(int fd, std::size_t limit) {
    StoredFileReading reading;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {StoredFileReading::Status::Failed, "", errorText(errno)};
        if (got == 0) return reading;
        reading.text.append(buffer, static_cast<std::size_t>(got));
        if (reading.text.size() > limit)
            return {StoredFileReading::Status::TooLarge, "", tooLarge(limit)};
    }
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const long wrote = callWrite(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The new file keeps the permissions of the one it replaces (mkstemp makes it owner-only).
void keepPermissions(const std::string& path, int fd) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
}

// Writes, syncs and closes the temporary file; false with errno set on failure.
bool fillTemporaryFile(int fd, const std::string& path, const std::string& text) {
    keepPermissions(path, fd);
    if (!writeAll(fd, text) || callSyncFile(fd) != 0) {
        const int failure = errno;
        ::close(fd);
        errno = failure;
        return false;
    }
    return ::close(fd) == 0;
}

// Syncs the folder so that the rename is on disk. A file system that cannot sync a folder
// (EINVAL) has nothing more to offer and counts as done.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = callSyncFolder(fd) == 0 || errno == EINVAL;
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return ok;
}

bool fail(std::string* why) {
    if (why) *why = errorText(errno);
    return false;
}

// A name writeFileAtomically gives the temporary files of the stores (JSON files):
// NAME.json.tmp-XXXXXX, or NAME.json.tmp from earlier versions of the game. Nothing else is
// taken for one, as a data folder given on the command line may hold other files.
bool isTemporaryName(const std::string& name) {
    const std::string marker = ".json.tmp";
    const std::size_t at = name.rfind(marker);
    if (at == std::string::npos || at == 0) return false;
    const std::string rest = name.substr(at + marker.size());
    if (rest.empty()) return true;
    if (rest.size() != 7 || rest[0] != '-') return false;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(rest[i]))) return false;
    }
    return true;
}

}  // namespace

bool readTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

StoredFileReading readStoredFile(const std::string& path, std::size_t limit) {
    using Status = StoredFileReading::Status;
    const int fd = callOpenForReading(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return {Status::Missing, "", errorText(errno)};
        return {Status::Failed, "", errorText(errno)};
    }
    StoredFileReading reading;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        reading = {Status::Failed, "", errorText(errno)};
    else if (!S_ISREG(st.st_mode))
        reading = {Status::NotRegular, "", kindOfFile(st.st_mode)};
    else if (static_cast<unsigned long long>(st.st_size) > limit)
        reading = {Status::TooLarge, "", tooLarge(limit)};
    else
        reading = readOpenFile(fd, limit);
    ::close(fd);
    return reading;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string* why) {
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    fs::create_directories(folder, ec);
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail(why);
    if (!fillTemporaryFile(fd, path, text) || callRename(tmp.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        ::unlink(tmp.c_str());
        errno = failure;
        return fail(why);
    }
    return syncFolder(folder.string()) || fail(why);
}

void removeStaleTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (isTemporaryName(it->path().filename().string()) && it->is_regular_file(ec))
            fs::remove(it->path(), ec);
    }
}

std::string setFileAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        return ec ? std::string() : target;
    }
    return {};
}

std::string errorText(int errorNumber) {
    std::string text = std::strerror(errorNumber);
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        !std::isupper(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

ScopedFileCalls::ScopedFileCalls(FileCalls calls)
    : calls_(std::move(calls)), previous_(installedCalls) {
    installedCalls = &calls_;
}

ScopedFileCalls::~ScopedFileCalls() { installedCalls = previous_; }

}  // namespace hg
