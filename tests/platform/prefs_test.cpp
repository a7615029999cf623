#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace hg {
namespace {
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("hg-prefs-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(PrefsTest, RoundTripThroughTheFile) {
    Prefs out;
    out.open(folder.string());
    EXPECT_EQ(out.getInt("levelPassed", -1), -1);  // default on an empty store
    out.setInt("levelPassed", 7);
    out.setFloat("totalTime", 1234.5f);
    out.setString("hero0state", "1_2_3");
    ASSERT_TRUE(out.save());

    Prefs in;
    in.open(folder.string());
    EXPECT_EQ(in.getInt("levelPassed"), 7);
    EXPECT_FLOAT_EQ(in.getFloat("totalTime"), 1234.5f);
    EXPECT_EQ(in.getString("hero0state"), "1_2_3");
    EXPECT_EQ(in.getInt("totalTime", 5), 5);  // a key of another type reads its default
}

TEST_F(PrefsTest, FailedSaveLeavesTheOldFileIntact) {
    Prefs p;
    p.open(folder.string());
    p.setInt("cystalnum", 10);
    ASSERT_TRUE(p.save());
    std::string before;
    {
        std::ifstream f(folder / "prefs.json");
        before.assign(std::istreambuf_iterator<char>(f), {});
    }
    // A folder where the temporary file must go makes the write fail, also for root.
    fs::create_directories(folder / "prefs.json.tmp" / "blocker");
    p.setInt("cystalnum", 99);
    EXPECT_FALSE(p.save());
    std::ifstream f(folder / "prefs.json");
    std::string after(std::istreambuf_iterator<char>(f), {});
    EXPECT_EQ(before, after);
}

TEST_F(PrefsTest, SaveReplacesByRenameSoNoHalfWrittenFileRemains) {
    Prefs p;
    p.open(folder.string());
    p.setInt("a", 1);
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp"));
}

TEST_F(PrefsTest, CorruptFileIsSetAsideAndReported) {
    fs::create_directories(folder);
    { std::ofstream(folder / "prefs.json") << "{\"levelPassed\": 3,"; }
    { std::ofstream(folder / "prefs.json.corrupt-1") << "older"; }
    log::resetCounts();
    Prefs p;
    p.open(folder.string());
    EXPECT_EQ(log::warningCount(), 1);
    EXPECT_EQ(p.getInt("levelPassed", 0), 0);
    EXPECT_FALSE(fs::exists(folder / "prefs.json"));
    EXPECT_TRUE(fs::exists(folder / "prefs.json.corrupt-2"));
    log::resetCounts();
}

}  // namespace
}  // namespace hg
