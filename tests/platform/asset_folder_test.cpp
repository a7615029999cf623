/*
 * Checks how the asset folder is chosen. assetFolderCandidates turns the variable's value, the
 * executable's path and the build tree into an ordered list, firstAssetFolder takes the first
 * complete folder from such a list, and missingAssetsMessage names the places looked at. The tests
 * of candidates and messages compare text for made-up paths, while the AssetFolders fixture makes
 * real folders to test completeness and order.
 */
#include "platform/asset_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hg {
namespace {

namespace fs = std::filesystem;

// Drops the origins, so the table below compares folders and their order; the origins have their
// own test.
std::vector<std::string> foldersOf(const std::vector<AssetCandidate>& candidates) {
    std::vector<std::string> out;
    for (const AssetCandidate& c : candidates) out.push_back(c.folder);
    return out;
}

// An empty env or executable means that the value is not known, and it then adds no candidate.
struct CandidateCase {
    const char* what;
    const char* env;
    const char* executable;
    BuildTree build;
    std::vector<std::string> expected;
};

// The build folder comes first, then the asset folder that goes with it.
const BuildTree kBuild{"/work/game/build", "/work/game/assets"};

// The order is the variable's folder, then share/houseguard beside the executable's folder, then
// the build tree's assets if the executable lies inside the build folder. For
// /work/game/build/tests/houseguard_tests the second is /work/game/build/share/houseguard, and
// /work/game/assets follows. The build2 row shows that comparing the paths as plain text prefixes
// is not enough: whole folder names must match.
const CandidateCase candidateCases[] = {
    {"installed, variable set",
     "/mods/assets",
     "/usr/bin/houseguard",
     kBuild,
     {"/mods/assets", "/usr/share/houseguard"}},
    {"installed under a prefix",
     "",
     "/tmp/stage/usr/bin/houseguard",
     kBuild,
     {"/tmp/stage/usr/share/houseguard"}},
    {"run from the build folder",
     "",
     "/work/game/build/houseguard",
     kBuild,
     {"/work/game/share/houseguard", "/work/game/assets"}},
    {"run from below the build folder",
     "",
     "/work/game/build/tests/houseguard_tests",
     kBuild,
     {"/work/game/build/share/houseguard", "/work/game/assets"}},
    {"build folder written with a trailing slash",
     "",
     "/work/game/build/houseguard",
     BuildTree{"/work/game/build/", "/work/game/assets"},
     {"/work/game/share/houseguard", "/work/game/assets"}},
    {"a sibling folder whose name starts like the build folder's",
     "",
     "/work/game/build2/houseguard",
     kBuild,
     {"/work/game/share/houseguard"}},
    {"a build made for packaging knows no build tree",
     "",
     "/work/game/build/houseguard",
     BuildTree{},
     {"/work/game/share/houseguard"}},
    {"the executable's path unknown", "/mods/assets", "", kBuild, {"/mods/assets"}},
    {"nothing known", "", "", kBuild, {}},
};

TEST(AssetFolder, CandidatesComeInOrderAndTheBuildTreeOnlyFromInsideIt) {
    for (const CandidateCase& c : candidateCases) {
        EXPECT_EQ(foldersOf(assetFolderCandidates(c.env, c.executable, c.build)), c.expected)
            << c.what;
    }
}

TEST(AssetFolder, EachCandidateSaysWhyItIsTried) {
    const auto candidates =
        assetFolderCandidates("/mods/assets", "/work/game/build/houseguard", kBuild);
    // The variable, the share folder and the build tree give one candidate each. The size is
    // asserted first because the lines below index up to 2.
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_NE(candidates[0].origin.find("HOUSEGUARD_ASSETS"), std::string::npos);
    EXPECT_NE(candidates[1].origin, candidates[0].origin);
    EXPECT_NE(candidates[2].origin, candidates[1].origin);
}

// Folders made for one test, each with the asset subfolders asked for.
class AssetFolders : public testing::Test {
protected:
    // The test's name is part of the path, so tests of this fixture do not share a folder.
    // Removing it first clears what an interrupted run may have left.
    void SetUp() override {
        root_ = fs::path(testing::TempDir()) /
                (std::string("hg_asset_folders_") +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates the folder itself even when no subfolders are given, which is how the "empty" case
    // differs from an absent one.
    std::string make(const std::string& name, const std::vector<std::string>& subfolders) {
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        for (const std::string& sub : subfolders) fs::create_directories(folder / sub);
        return folder.string();
    }
    // Gives a path without creating anything there.
    std::string missing(const std::string& name) const { return (root_ / name).string(); }

    const std::vector<std::string> all_ = {"lang", "sprites", "anim", "sound"};
    fs::path root_;
};

TEST_F(AssetFolders, AFolderCountsOnlyWithEverySubfolder) {
    EXPECT_TRUE(isAssetFolder(make("complete", all_)));
    // One missing subfolder out of the four is enough to reject a folder.
    EXPECT_FALSE(isAssetFolder(make("no_sound", {"lang", "sprites", "anim"})));
    EXPECT_FALSE(isAssetFolder(make("empty", {})));
    EXPECT_FALSE(isAssetFolder(missing("absent")));
    EXPECT_FALSE(isAssetFolder(""));
}

TEST_F(AssetFolders, TheFirstCompleteFolderInOrderWins) {
    const std::string absent = missing("absent");
    const std::string partial = make("partial", {"lang", "sprites"});
    const std::string first = make("first", all_);
    const std::string second = make("second", all_);
    EXPECT_EQ(firstAssetFolder({{absent, "a"}, {partial, "b"}, {first, "c"}, {second, "d"}}),
              first);
    // The same two folders in reverse order give the other result, so the position in the list
    // decides, not the name or the age of the folder.
    EXPECT_EQ(firstAssetFolder({{second, "d"}, {first, "c"}}), second);
    // With no complete folder the result is empty; a partial one is not taken as a fallback.
    EXPECT_EQ(firstAssetFolder({{absent, "a"}, {partial, "b"}}), "");
    EXPECT_EQ(firstAssetFolder({}), "");
}

TEST(AssetFolder, TheErrorNamesEveryPlaceLookedAndTheVariable) {
    const auto candidates =
        assetFolderCandidates("/mods/assets", "/work/game/build/houseguard", kBuild);
    const std::string message = missingAssetsMessage(candidates);
    for (const AssetCandidate& c : candidates) {
        // Each candidate appears as its folder followed by its origin in brackets.
        EXPECT_NE(message.find(c.folder + " (" + c.origin + ")"), std::string::npos) << c.folder;
    }
    EXPECT_NE(message.find("Set HOUSEGUARD_ASSETS"), std::string::npos);
    EXPECT_NE(missingAssetsMessage({}).find("no place to look"), std::string::npos);
}

}  // namespace
}  // namespace hg
