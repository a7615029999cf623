/*
 * Checks that the window's size and full-screen state survive in the same prefs.json as the game's
 * progress, and that an incomplete or malformed size reads as no placement at all. The functions
 * under test are handed a Prefs object, so no runtime is needed and each test opens its own stores
 * on a temporary folder.
 */
#include "state/window_prefs.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {
namespace fs = std::filesystem;

class WindowPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("hg-window-prefs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test opens the store.
    void writeFile(const std::string& json) { std::ofstream(folder / "prefs.json") << json; }
    fs::path folder;
};

// The second placement is written over the file left by the first, so it also proves that old
// values are replaced.
TEST_F(WindowPrefsTest, SizeAndFullScreenRoundTripThroughTheFile) {
    const WindowPlacement placements[] = {{1000, 562, false}, {1280, 720, true}};
    for (const WindowPlacement& p : placements) {
        Prefs out;
        out.open(folder.string());
        out.setInt(prefkey::levelPassed, 4);
        windowprefs::write(out, p);
        ASSERT_TRUE(out.save());

        // A second Prefs object, so the values can come only from the file.
        Prefs in;
        in.open(folder.string());
        std::optional<WindowPlacement> back = windowprefs::read(in);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, p);
        EXPECT_EQ(in.getInt(prefkey::levelPassed), 4);  // the rest of the store is untouched
    }
}

TEST_F(WindowPrefsTest, AStoreWithoutTheKeysOrWithValuesNeverWrittenRemembersNothing) {
    const char* stores[] = {
        R"({"levelPassed": 3, "sound": 1})",                // written before the keys
        R"({"windowWidth": 900})",                          // half a size
        R"({"windowWidth": "wide", "windowHeight": 500})",  // not a number
        R"({"windowWidth": 0, "windowHeight": 500})",       // not positive
        R"({"windowWidth": 900.5, "windowHeight": 500, "windowFullscreen": 1})",
    };
    for (const char* json : stores) {
        writeFile(json);
        Prefs in;
        in.open(folder.string());
        EXPECT_FALSE(windowprefs::read(in)) << json;
    }
}

// Only the size is required; a missing flag counts as false.
TEST_F(WindowPrefsTest, AStoreWithoutTheFullScreenKeyOpensWindowed) {
    writeFile(R"({"windowWidth": 900, "windowHeight": 500})");
    Prefs in;
    in.open(folder.string());
    std::optional<WindowPlacement> back = windowprefs::read(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (WindowPlacement{900, 500, false}));
}

}  // namespace
}  // namespace hg
