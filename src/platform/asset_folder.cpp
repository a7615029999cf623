/*
 * Finds the folder the game's assets are read from and builds paths below it. Candidates are
 * listed in order of preference, and the first that holds the expected subfolders wins. The
 * start-up search stores its result in one shared string, which later lookups return directly.
 * Until then, a lookup reads the environment variable afresh and otherwise falls back on a search
 * made once.
 */
#include "platform/asset_folder.hpp"

#include <cstdlib>
#include <filesystem>

#include "platform/build_info.hpp"
#include "platform/log.hpp"

namespace hg {
namespace fs = std::filesystem;

namespace {

const char* const kEnvName = "HOUSEGUARD_ASSETS";
const char* const kSubfolders[] = {"lang", "sprites", "anim", "sound"};

// True when `inner` is `outer` or lies below it, compared as written.
bool liesWithin(const fs::path& inner, const fs::path& outer) {
    // Works by whole path elements: against /b/out, /b/out/bin gives "bin" and the folder itself
    // gives ".", while /b/out2 gives "../out2" and is refused. An empty result means the two
    // cannot be related, as with an absolute and a relative path.
    const fs::path relative = inner.lexically_normal().lexically_relative(outer.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

std::string envAssetFolder() {
    const char* value = std::getenv(kEnvName);
    // Unset and set to nothing look the same to the callers.
    return value ? value : "";
}

// The running program's own file, symbolic links resolved; empty where the system cannot say.
std::string executablePath() {
    std::error_code ec;
    // The error_code form does not throw. Without a path, assetFolderCandidates can offer only the
    // variable's folder.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// The build tree this program was built in, resolved the way /proc/self/exe is.
BuildTree ownBuildTree() {
    BuildTree tree{build::kBinaryDir, build::kSourceAssets};
    std::error_code ec;
    if (!tree.binaryDir.empty()) {
        // Needed because liesWithin compares text: a build folder reached through a symbolic link
        // would not match the resolved executable path. If resolving fails, the path stays as
        // written.
        fs::path resolved = fs::weakly_canonical(tree.binaryDir, ec);
        if (!ec) tree.binaryDir = resolved.string();
    }
    return tree;
}

std::vector<AssetCandidate> ownCandidates(const std::string& envValue) {
    return assetFolderCandidates(envValue, executablePath(), ownBuildTree());
}

// The folder the program fixed at start-up; empty until locateAssetFolder() found one.
std::string& fixedFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

std::vector<AssetCandidate> assetFolderCandidates(const std::string& envValue,
                                                  const std::string& executable,
                                                  const BuildTree& build) {
    std::vector<AssetCandidate> out;
    if (!envValue.empty()) out.push_back({envValue, std::string("$") + kEnvName});
    if (executable.empty()) return out;
    const fs::path bin = fs::path(executable).parent_path();
    // An executable /opt/game/bin/houseguard gives /opt/game/share/houseguard.
    out.push_back({(bin / ".." / "share" / "houseguard").lexically_normal().string(),
                   "installed beside the program"});
    if (!build.binaryDir.empty() && !build.assets.empty() && liesWithin(bin, build.binaryDir))
        out.push_back({build.assets, "the source tree of the build the program runs from"});
    return out;
}

bool isAssetFolder(const std::string& folder) {
    std::error_code ec;
    // A folder that cannot be examined counts as absent, since errors go to `ec` and the answer is
    // then false.
    for (const char* sub : kSubfolders)
        if (!fs::is_directory(fs::path(folder) / sub, ec)) return false;
    return true;
}

std::string firstAssetFolder(const std::vector<AssetCandidate>& candidates) {
    for (const AssetCandidate& c : candidates)
        if (isAssetFolder(c.folder)) return c.folder;
    return {};
}

std::string missingAssetsMessage(const std::vector<AssetCandidate>& candidates) {
    std::string text =
        "cannot find the game's assets (a folder holding lang/, sprites/, anim/ and sound/)";
    if (candidates.empty()) text += "; there was no place to look";
    for (const AssetCandidate& c : candidates)
        text += "\n  looked in " + log::printable(c.folder) + " (" + c.origin + ")";
    text += std::string("\nSet ") + kEnvName + " to the folder that holds them.";
    return text;
}

bool locateAssetFolder() {
    const std::string env = envAssetFolder();
    const std::vector<AssetCandidate> candidates = ownCandidates(env);
    const std::string found = firstAssetFolder(candidates);
    if (found.empty()) {
        log::error(missingAssetsMessage(candidates));
        return false;
    }
    // The variable's folder is the first candidate and is returned unchanged, so a different
    // result means it was tried and passed over.
    if (!env.empty() && found != env)
        log::warn(std::string(kEnvName) + "=" + log::printable(env) +
                  " does not hold the game's assets; using the next place found");
    fixedFolder() = found;
    log::info("assets from " + log::printable(found));
    return true;
}

std::string assetFolder() {
    if (!fixedFolder().empty()) return fixedFolder();
    // Tests point the variable at folders of their own while they run, so it is read each time.
    const std::string env = envAssetFolder();
    if (!env.empty()) return env;
    // Searched once, at the first call that gets this far, and kept for the rest of the run. The
    // variable is known to be empty here, so only the other places are tried.
    static const std::string searched = firstAssetFolder(ownCandidates(""));
    // The last resort is relative, so it depends on the working directory.
    return searched.empty() ? std::string("assets") : searched;
}

std::string assetPath(const std::string& relative) { return assetFolder() + "/" + relative; }

}  // namespace hg
