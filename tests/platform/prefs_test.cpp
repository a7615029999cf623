#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace hg {
namespace {
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("hg-prefs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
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

// Values the store cannot hold unchanged: before, a whole number beyond int wrapped around (99999999999
// crystals read as 1215752191) and a decimal beyond float became infinity, saved back as null.
struct UnholdableCase {
    const char* value;
    const char* why;
};
const UnholdableCase unholdableCases[] = {
    {"99999999999", "beyond the whole-number range"},
    {"-2147483649", "beyond the whole-number range"},
    {"18446744073709551615", "beyond the whole-number range"},
    {"1e300", "beyond the decimal-number range"},
    {"-1e39", "beyond the decimal-number range"},
    {"[]", "unknown type"},
    {"null", "unknown type"},
};

TEST_F(PrefsTest, AValueTheStoreCannotHoldIsIgnoredWithAWarningNamingFileAndKey) {
    for (const UnholdableCase& c : unholdableCases) {
        SCOPED_TRACE(c.value);
        fs::create_directories(folder);
        {
            std::ofstream(folder / "prefs.json")
                << "{\"levelPassed\": " << c.value << ", \"cystalnum\": 7}";
        }
        log::resetCounts();
        testing::internal::CaptureStderr();
        Prefs p;
        p.open(folder.string());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log::warningCount(), 1) << err;
        EXPECT_NE(err.find("\"levelPassed\""), std::string::npos) << err;
        EXPECT_NE(err.find((folder / "prefs.json").string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_FALSE(p.hasKey("levelPassed"));
        EXPECT_EQ(p.getInt("levelPassed", -1), -1);
        EXPECT_EQ(p.getInt("cystalnum"), 7);  // the rest of the file still reads
        EXPECT_TRUE(fs::exists(folder / "prefs.json"));
    }
    Prefs edge;  // the ends of the ranges are kept
    {
        std::ofstream(folder / "prefs.json")
            << R"({"a": 2147483647, "b": -2147483648, "c": 3.4e38})";
    }
    edge.open(folder.string());
    EXPECT_EQ(edge.getInt("a"), 2147483647);
    EXPECT_EQ(edge.getInt("b"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(edge.getFloat("c"), 3.4e38f);
    log::resetCounts();
}

TEST_F(PrefsTest, AKeyOfAnotherKindReadsItsDefaultWithOneWarning) {
    fs::create_directories(folder);
    {
        std::ofstream(folder / "prefs.json")
            << R"({"cystalnum": "abc", "hero2state": 5, "levelPassed": 5.0})";
    }
    Prefs p;
    p.open(folder.string());
    log::resetCounts();
    testing::internal::CaptureStderr();
    EXPECT_EQ(p.getInt("cystalnum", 0), 0);
    EXPECT_EQ(p.getString("hero2state", "0_0_0"), "0_0_0");
    EXPECT_EQ(p.getInt("levelPassed", 0), 0);
    EXPECT_EQ(p.getInt("cystalnum", 0), 0);  // said once per key
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), 3) << err;
    EXPECT_NE(err.find("\"cystalnum\" in " + (folder / "prefs.json").string() +
                       " is a text, not a whole number"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("\"hero2state\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"levelPassed\""), std::string::npos) << err;
    log::resetCounts();
}

TEST_F(PrefsTest, AStoreThatCannotBeOpenedIsSetAsideNotReplacedByTheNextSave) {
    if (::geteuid() == 0) GTEST_SKIP() << "root opens any file";
    fs::create_directories(folder);
    { std::ofstream(folder / "prefs.json") << R"({"cystalnum": 40})"; }
    fs::permissions(folder / "prefs.json", fs::perms::none);
    log::resetCounts();
    testing::internal::CaptureStderr();
    Prefs p;
    p.open(folder.string());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), 1) << err;
    EXPECT_NE(err.find("cannot be opened"), std::string::npos) << err;
    ASSERT_TRUE(fs::exists(folder / "prefs.json.corrupt-1"));
    p.setInt("cystalnum", 1);
    EXPECT_TRUE(p.save());
    fs::permissions(folder / "prefs.json.corrupt-1", fs::perms::owner_read);
    std::ifstream kept(folder / "prefs.json.corrupt-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), R"({"cystalnum": 40})");
    log::resetCounts();
}

TEST_F(PrefsTest, SavingATextThatIsNotUtf8FailsAndKeepsTheOldFile) {
    Prefs p;
    p.open(folder.string());
    p.setInt("cystalnum", 10);
    ASSERT_TRUE(p.save());
    p.setString("name", "\xff\xfe");
    log::resetCounts();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.save());  // before, the JSON writer threw and ended the game
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), 1) << err;
    Prefs again;
    again.open(folder.string());
    EXPECT_EQ(again.getInt("cystalnum"), 10);
    EXPECT_FALSE(again.hasKey("name"));
    log::resetCounts();
}

}  // namespace
}  // namespace hg
