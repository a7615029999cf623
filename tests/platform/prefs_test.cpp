#include <gtest/gtest.h>

#include "platform/file_reading.hpp"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {
namespace fs = std::filesystem;

using test::filesIn;
using test::fileText;

FileCalls failingWrite(int error) {
    FileCalls calls;
    calls.write = [error](int, const void*, std::size_t) -> long {
        errno = error;
        return -1;
    };
    return calls;
}

FileCalls failingOpen(int error) {
    FileCalls calls;
    calls.openForReading = [error](const char*, int) {
        errno = error;
        return -1;
    };
    return calls;
}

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

TEST_F(PrefsTest, AFailedSaveNamesItsCauseCountsAndLeavesTheOldFileIntact) {
    Prefs p;
    p.open(folder.string());
    p.setInt("cystalnum", 10);
    ASSERT_TRUE(p.save());
    const std::string before = fileText(folder / "prefs.json");
    p.setInt("cystalnum", 99);
    log::resetCounts();
    testing::internal::CaptureStderr();
    {
        ScopedFileCalls calls(failingWrite(ENOSPC));
        EXPECT_FALSE(p.save());
        EXPECT_FALSE(p.save());
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), 2) << err;
    EXPECT_NE(err.find("cannot save progress to " + (folder / "prefs.json").string() +
                       ": no space left on device"),
              std::string::npos)
        << err;
    EXPECT_EQ(fileText(folder / "prefs.json"), before);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"prefs.json"});  // no temporary file left
    EXPECT_EQ(p.failures().count(), 2);
    ASSERT_NE(p.failures().pendingNotice(), nullptr);
    EXPECT_EQ(*p.failures().pendingNotice(), "no space left on device");
    EXPECT_TRUE(p.save());  // room again: the next save goes through
    Prefs disk;
    disk.open(folder.string());
    EXPECT_EQ(disk.getInt("cystalnum"), 99);
    log::resetCounts();
}

TEST_F(PrefsTest, SaveReplacesByRenameSoNoHalfWrittenFileRemains) {
    Prefs p;
    p.open(folder.string());
    p.setInt("a", 1);
    ASSERT_TRUE(p.save());
    p.setInt("a", 2);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"prefs.json"});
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

// Before, a store the game had no permission to open was set aside as corrupt, and the next save
// wrote a store of defaults in its place. It stays where it is now, and nothing replaces it. The
// refusal is injected so that the test also holds for root, who may open any file; without root,
// a file without permissions is tried as well.
TEST_F(PrefsTest, AStoreThatCannotBeOpenedIsLeftWhereItIsWithSavesTurnedOff) {
    const std::string stored = R"({"cystalnum": 40})";
    for (const bool injected : {true, false}) {
        if (!injected && ::geteuid() == 0) continue;  // root opens a file without permissions
        SCOPED_TRACE(injected ? "injected refusal" : "file without permissions");
        fs::remove_all(folder);
        fs::create_directories(folder);
        { std::ofstream(folder / "prefs.json") << stored; }
        FileCalls refusing;
        if (injected) refusing = failingOpen(EACCES);
        if (!injected) fs::permissions(folder / "prefs.json", fs::perms::none);
        log::resetCounts();
        testing::internal::CaptureStderr();
        Prefs p;
        {
            ScopedFileCalls calls(refusing);
            p.open(folder.string());
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log::warningCount(), 1) << err;
        EXPECT_NE(err.find("prefs.json cannot be opened: permission denied"), std::string::npos)
            << err;
        EXPECT_FALSE(p.savesOn());
        p.setInt("cystalnum", 1);
        EXPECT_FALSE(p.save());
        EXPECT_EQ(p.failures().count(), 1);
        ASSERT_NE(p.failures().pendingNotice(), nullptr);
        EXPECT_EQ(*p.failures().pendingNotice(), "permission denied");
        fs::permissions(folder / "prefs.json", fs::perms::owner_read);
        EXPECT_EQ(fileText(folder / "prefs.json"), stored);
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"prefs.json"});
    }
    log::resetCounts();
}

// What is no store of ours is neither waited on (a named pipe blocked the start before) nor taken
// in whole (a file of a gigabyte was read into memory), and it is kept as it is.
TEST_F(PrefsTest, OnlyARegularFileOfAtMostOneMegabyteIsRead) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "a named pipe"},
        {"folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }, "a folder"},
        {"file over 1 MB",
         [](const fs::path& at) {
             std::ofstream(at) << "{\"cystalnum\": 5" << std::string(1024 * 1024, ' ') << "}";
         },
         "larger than 1024 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(folder / "prefs.json");
        const auto sizeBefore =
            fs::is_regular_file(folder / "prefs.json") ? fs::file_size(folder / "prefs.json") : 0;
        log::resetCounts();
        testing::internal::CaptureStderr();
        Prefs p;
        p.open(folder.string());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log::warningCount(), 1) << err;
        EXPECT_NE(err.find(std::string("cannot be opened: ") + c.why), std::string::npos) << err;
        EXPECT_FALSE(p.hasKey("cystalnum"));
        EXPECT_FALSE(p.save());
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"prefs.json"});
        if (sizeBefore > 0) {
            EXPECT_EQ(fs::file_size(folder / "prefs.json"), sizeBefore);
        }
    }
    fs::remove_all(folder);
    fs::create_directories(folder);
    {  // exactly 1 MB is still a store
        std::string text = "{\"cystalnum\": 5}";
        std::ofstream(folder / "prefs.json") << text << std::string(1024 * 1024 - text.size(), ' ');
    }
    Prefs p;
    p.open(folder.string());
    EXPECT_EQ(p.getInt("cystalnum"), 5);
    EXPECT_TRUE(p.savesOn());
    log::resetCounts();
}

// Before, a text that is not UTF-8 was taken into the store and every later save failed, so
// nothing else reached the disk either; it is refused at the write now.
TEST_F(PrefsTest, ATextThatIsNotUtf8IsRefusedAtTheWriteAndTheRestIsStillSaved) {
    Prefs p;
    p.open(folder.string());
    p.setString("name", "Ann");
    log::resetCounts();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.setString("name", "\xff\xfe"));
    EXPECT_FALSE(p.setString("\xc3(", "x"));
    EXPECT_FALSE(p.setInt("\xed\xa0\x80", 1));   // a surrogate half
    EXPECT_FALSE(p.setFloat("\xe2\x82", 1.0f));  // cut short
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log::errorCount(), 4) << err;
    EXPECT_NE(err.find("\"name\" is refused: \"\xff\xfe\" is not UTF-8 text"), std::string::npos)
        << err;
    EXPECT_EQ(p.getString("name"), "Ann");  // the old value stays
    EXPECT_TRUE(p.setInt("cystalnum", 12));
    EXPECT_TRUE(p.setString("motto", "\xe4\xb8\xad\xf0\x9f\x98\x80"));  // 中 and an emoji
    ASSERT_TRUE(p.save());
    Prefs again;
    again.open(folder.string());
    EXPECT_EQ(again.getInt("cystalnum"), 12);
    EXPECT_EQ(again.getString("name"), "Ann");
    EXPECT_EQ(again.getString("motto"), "\xe4\xb8\xad\xf0\x9f\x98\x80");
    EXPECT_EQ(again.toJson(), p.toJson());
    log::resetCounts();
}

// The game asks for a save where progress changes (a battle's end, a purchase, a switch); the
// runtime writes once at the end of the frame, however many asked.
TEST_F(PrefsTest, RequestedSavesMakeOneWriteAtTheEndOfTheFrame) {
    int writes = 0;
    FileCalls counting;
    counting.rename = [&writes](const char* from, const char* to) {
        ++writes;
        return std::rename(from, to);
    };
    ScopedFileCalls calls(counting);
    Runtime rt;
    rt.prefs().open(folder.string());
    rt.prefs().setInt("cystalnum", 3);
    rt.prefs().requestSave();
    rt.prefs().requestSave();
    EXPECT_EQ(writes, 0);
    rt.frame();
    EXPECT_EQ(writes, 1);
    rt.frame();
    EXPECT_EQ(writes, 1);
    rt.prefs().requestSave();
    ASSERT_TRUE(rt.prefs().save());  // a save made meanwhile covers the request
    rt.frame();
    EXPECT_EQ(writes, 2);
    Prefs disk;
    disk.open(folder.string());
    EXPECT_EQ(disk.getInt("cystalnum"), 3);
}

}  // namespace
}  // namespace hg
