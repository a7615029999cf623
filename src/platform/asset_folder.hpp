#pragma once
#include <string>
#include <vector>

namespace hg {

// One place the game may take its assets from, and why it looks there (for the messages).
struct AssetCandidate {
    std::string folder;
    std::string origin;
};

// The build a program comes from: its binary folder and the source tree's assets folder. Both
// empty for a build that must never look there (a packaged one).
struct BuildTree {
    std::string binaryDir;
    std::string assets;
};

// The places to look, in order: `envValue` ($HOUSEGUARD_ASSETS) when not empty; the folder
// share/houseguard beside the executable's bin folder when its path is known; the build tree's
// assets only when the executable lies inside that build tree. Paths are compared as written
// (lexically), so the caller passes absolute, resolved ones.
std::vector<AssetCandidate> assetFolderCandidates(const std::string& envValue,
                                                  const std::string& executable,
                                                  const BuildTree& build);

// True for a folder that holds lang/, sprites/, anim/ and sound/.
bool isAssetFolder(const std::string& folder);

// The first candidate that is an asset folder; empty when none is.
std::string firstAssetFolder(const std::vector<AssetCandidate>& candidates);

// The one error for a search that found nothing: every place looked, with its reason.
std::string missingAssetsMessage(const std::vector<AssetCandidate>& candidates);

// The program's own search (its environment, its executable, the build it comes from). Fixes the
// folder found as the one assetFolder() returns from now on and logs it; prints the error and
// returns false when there is none.
bool locateAssetFolder();

// The folder holding lang/, sprites/, anim/ and sound/: the one locateAssetFolder() fixed; before
// that (in tests) $HOUSEGUARD_ASSETS when set, else the first asset folder of the search.
std::string assetFolder();
std::string assetPath(const std::string& relative);

}  // namespace hg
