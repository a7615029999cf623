/*
 * Checks the folder that holds recorded battles. keep() files each text under a running number and
 * retains only the last ten, while saveAs() uses a name given by the caller and is outside that
 * limit. Each test has a data folder of its own under the system's temp directory.
 */
#include "state/replay_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_reading.hpp"

namespace hg {
namespace {

namespace fs = std::filesystem;
using test::filesIn;
using test::fileText;

class ReplayFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps the tests of this fixture apart.
        data_ = fs::temp_directory_path() /
                ("hg-replays-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what a run that broke off may have left, since old battles would shift the
        // numbers expected below.
        fs::remove_all(data_);
    }
    void TearDown() override { fs::remove_all(data_); }
    fs::path data_;
};

TEST_F(ReplayFolderTest, KeepsTheLastTenOldestLeavingFirst) {
    std::string why;
    for (int i = 1; i <= 13; ++i) {
        const std::string path =
            replayfolder::keep(data_.string(), "battle " + std::to_string(i), why);
        ASSERT_FALSE(path.empty()) << why;
        EXPECT_EQ(fileText(path), "battle " + std::to_string(i));
    }
    const fs::path folder = replayfolder::folderOf(data_.string());
    std::vector<std::string> expected;
    // Thirteen battles with room for ten: 1 to 3 leave, 4 to 13 stay. The survivors keep their
    // numbers.
    for (int i = 4; i <= 13; ++i) {
        char name[40];
        // Padding to six digits makes the order of the names the order of the numbers.
        std::snprintf(name, sizeof name, "battle-%06d.hgreplay", i);
        expected.push_back(name);
    }
    EXPECT_EQ(filesIn(folder), expected);
    EXPECT_EQ(fileText(folder / "battle-000004.hgreplay"), "battle 4");
}

TEST_F(ReplayFolderTest, SavedReplaysStayAndOtherFilesAreLeftAlone) {
    std::string why;
    const std::string saved = replayfolder::saveAs(data_.string(), "level 3/win", "mine", why);
    ASSERT_FALSE(saved.empty()) << why;
    // The slash becomes an underscore like the space, so the name cannot point into a subfolder.
    EXPECT_EQ(fs::path(saved).filename(), "level_3_win.hgreplay");
    const std::string again = replayfolder::saveAs(data_.string(), "level 3/win", "again", why);
    // A name already taken gets a number added, and the first file still reads "mine" further
    // down.
    EXPECT_EQ(fs::path(again).filename(), "level_3_win-2.hgreplay");
    const fs::path folder = replayfolder::folderOf(data_.string());
    { std::ofstream(folder / "notes.txt") << "x"; }
    // Two more than the limit, so that the oldest are dropped while the saved files and the note
    // are present.
    for (int i = 0; i < 12; ++i) ASSERT_FALSE(replayfolder::keep(data_.string(), "b", why).empty());
    const std::vector<std::string> names = filesIn(folder);
    EXPECT_EQ(names.size(), 13u);  // ten kept, two saved, the note
    EXPECT_EQ(fileText(saved), "mine");
    EXPECT_EQ(fileText(folder / "notes.txt"), "x");
}

TEST_F(ReplayFolderTest, AFolderThatCannotBeMadeIsReported) {
    { std::ofstream(data_) << "a file where the data folder should be"; }
    std::string why;
    // A plain file stands where the data folder should be, so no folder can be made inside it.
    EXPECT_TRUE(replayfolder::keep(data_.string(), "b", why).empty());
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace hg
