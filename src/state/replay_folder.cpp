/*
 * Stores replay texts as files in one folder, in two ways. A kept battle gets its number from the
 * folder itself: the files are listed, the highest number plus one names the new file, and the
 * lowest numbers beyond the limit are deleted after the write. A named save goes through a filter
 * for its characters, then a search for a free name. Both hand the writing to writeFileAtomically
 * and return an empty path when it fails.
 */
#include "state/replay_folder.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/files.hpp"

namespace hg::replayfolder {
namespace {

namespace fs = std::filesystem;
constexpr const char* kKeptPrefix = "battle-";

// The number of a kept replay's file name, or -1 for any other file.
long long keptNumber(const std::string& fileName) {
    const std::string prefix = kKeptPrefix;
    const std::string ext = kExtension;
    if (fileName.size() <= prefix.size() + ext.size()) return -1;
    if (fileName.compare(0, prefix.size(), prefix) != 0) return -1;
    if (fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0) return -1;
    const std::string digits =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - ext.size());
    // Twelve digits always fit a long long, so std::stoll below cannot throw:
    // "battle-000012.hgreplay" leaves "000012", which gives 12.
    if (digits.empty() || digits.size() > 12) return -1;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
    }
    return std::stoll(digits);
}

// The kept replays, oldest first.
std::vector<std::pair<long long, fs::path>> keptReplays(const std::string& folder) {
    std::vector<std::pair<long long, fs::path>> kept;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const long long n = keptNumber(it->path().filename().string());
        if (n >= 0 && it->is_regular_file(ec)) kept.emplace_back(n, it->path());
    }
    // Sorts by number, not by text, so 1000000 comes after 999999 although the padding is only six
    // digits wide.
    std::sort(kept.begin(), kept.end());
    return kept;
}

std::string keptName(long long number) {
    char name[40];
    std::snprintf(name, sizeof name, "%s%06lld%s", kKeptPrefix, number, kExtension);
    return name;
}

std::string safeName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        // Dots and path separators turn into '_' too, so "../a" becomes "___a" and stays inside
        // the folder.
        out += plain ? c : '_';
    }
    return out.empty() ? std::string("replay") : out;
}

}  // namespace

std::string folderOf(const std::string& dataFolder) {
    return (fs::path(dataFolder) / "replays").string();
}

std::string keep(const std::string& dataFolder, const std::string& text, std::string& why) {
    const std::string folder = folderOf(dataFolder);
    auto kept = keptReplays(folder);
    const long long number = kept.empty() ? 1 : kept.back().first + 1;
    const std::string path = (fs::path(folder) / keptName(number)).string();
    // Leaves before the pruning, so a failed write costs no older replay.
    if (!writeFileAtomically(path, text, &why)) return "";
    kept.emplace_back(number, path);
    std::error_code ec;
    // With 11 entries only i = 0 passes (0 + 10 < 11); adding on the left avoids an unsigned
    // subtraction that would wrap for short lists.
    for (std::size_t i = 0; i + kKeptReplays < kept.size(); ++i) fs::remove(kept[i].second, ec);
    return path;
}

std::string saveAs(const std::string& dataFolder, const std::string& name, const std::string& text,
                   std::string& why) {
    const fs::path folder = folderOf(dataFolder);
    const std::string base = safeName(name);
    std::error_code ec;
    fs::path path = folder / (base + kExtension);
    for (int n = 2; fs::exists(path, ec); ++n)
        path = folder / (base + "-" + std::to_string(n) + kExtension);
    if (!writeFileAtomically(path.string(), text, &why)) return "";
    return path.string();
}

}  // namespace hg::replayfolder
