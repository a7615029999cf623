/*
 * Checks how a leaderboard ranks, cuts and refuses scores in memory, how boards travel through a
 * JSON file, and what happens when that file is broken or a file call fails. Each test works on a
 * path in its own temporary folder. Failures are injected with FileCalls and last as long as the
 * ScopedFileCalls object that installs them. The warning count outlives a store, so tests that
 * provoke warnings reset it for the others.
 */
#include "services/leaderboard_store.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace hg {
namespace {

namespace fs = std::filesystem;
constexpr const char* kBoard = "org.houseguard.leaderboard";

class LeaderboardStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and the tests of one run out of
        // each other's files.
        folder = fs::temp_directory_path() /
                 ("hg-board-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left, so a test starts
        // without a board file.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "leaderboard.json").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Keeps the store's order, so comparing the result checks the ranking as well as the values.
    std::vector<std::int64_t> scores(const LeaderboardStore& store) const {
        std::vector<std::int64_t> out;
        for (const LeaderboardEntry& e : store.entries(kBoard)) out.push_back(e.score);
        return out;
    }

    fs::path folder;
    std::string path;
};

TEST_F(LeaderboardStoreTest, KeepsTheTenBestBestFirst) {
    LeaderboardStore store(path);
    // Twelve scores for ten places: 5 arrives when ten better ones are kept and is refused, then
    // 55 goes in between 60 and 50 and pushes out 10.
    for (std::int64_t s : {50, 10, 90, 30, 70, 20, 80, 40, 60, 100, 5, 55})
        store.add(kBoard, s, "2024-05-01");
    EXPECT_EQ(scores(store), (std::vector<std::int64_t>{100, 90, 80, 70, 60, 55, 50, 40, 30, 20}));
    EXPECT_FALSE(store.add(kBoard, 20, "2024-05-02"));  // ties with the tenth: the earlier stays
    EXPECT_TRUE(store.add(kBoard, 21, "2024-05-02"));
    EXPECT_EQ(scores(store).back(), 21);
    EXPECT_TRUE(store.entries("another board").empty());
}

TEST_F(LeaderboardStoreTest, AReportEqualToAKeptScoreOfTheSameDayIsNotAddedTwice) {
    LeaderboardStore store(path);
    EXPECT_TRUE(store.add(kBoard, 700, "2024-05-01"));
    EXPECT_FALSE(store.add(kBoard, 700, "2024-05-01"));
    EXPECT_TRUE(store.add(kBoard, 700, "2024-05-02"));  // the same score on another day counts
    const std::vector<LeaderboardEntry> entries = store.entries(kBoard);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].date, "2024-05-01");  // equal scores: the earlier report first
    EXPECT_EQ(entries[1].date, "2024-05-02");
}

TEST_F(LeaderboardStoreTest, SavedBoardsReadBackAndNoTemporaryFileIsLeft) {
    LeaderboardStore store(path);
    // Too large for 32 bits, so a narrowing anywhere between add, save and load would change it.
    store.add(kBoard, 1234567890123LL, "2024-05-01");
    store.add("second", 3, "2024-06-01");
    ASSERT_TRUE(store.save());
    // The one entry is the board file itself; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    LeaderboardStore again(path);
    again.load();
    EXPECT_EQ(again.entries(kBoard), store.entries(kBoard));
    EXPECT_EQ(again.entries("second"), store.entries("second"));
    EXPECT_EQ(again.entries(kBoard)[0].score, 1234567890123LL);
}

TEST_F(LeaderboardStoreTest, AFileThatCannotBeReadIsSetAsideWithAWarning) {
    // One text for each way to fail: no JSON at all, a list where an object belongs, a score that
    // is a string, and a number out of range.
    const char* broken[] = {
        "{not json", "[1, 2]", R"({"boards": {"b": [{"score": "high"}]}})",
        // beyond the 64-bit range: it would read back as -1
        R"({"boards": {"b": [{"score": 18446744073709551615, "date": "2024-01-01"}]}})"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // The stream is a temporary and closes at the end of this statement, so the text is in the
        // file before load() reads it.
        std::ofstream(path, std::ios::binary) << text;
        log::resetCounts();
        testing::internal::CaptureStderr();
        LeaderboardStore store(path);
        store.load();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log::warningCount(), 1) << err;
        EXPECT_NE(err.find("leaderboard.json"), std::string::npos) << err;
        EXPECT_TRUE(store.entries("b").empty());
        // The file was moved, not copied, which also frees the path for the next broken text.
        EXPECT_FALSE(fs::exists(path));
    }
    // Each broken file gets the next free number, .corrupt-1 to .corrupt-4, so a later one does
    // not overwrite an earlier one.
    for (int n = 1; n <= static_cast<int>(std::size(broken)); ++n) {
        std::ifstream aside(path + ".corrupt-" + std::to_string(n));
        EXPECT_TRUE(aside.good()) << n;  // nothing is lost
    }
    log::resetCounts();
}

// A board file the game may not open holds scores it cannot see: it is neither set aside nor
// replaced by a board that lacks them. The refusal is injected, so that root runs this too.
TEST_F(LeaderboardStoreTest, AFileThatCannotBeOpenedIsLeftWhereItIsAndNeverReplaced) {
    const std::string kept = R"({"boards": {"b": [{"score": 9, "date": "2024-01-01"}]}})";
    std::ofstream(path, std::ios::binary) << kept;
    FileCalls refusing;
    // Fails the way the system call does, with -1 and the cause in errno; the store turns that
    // cause into the words checked below.
    refusing.openForReading = [](const char*, int) {
        errno = EACCES;
        return -1;
    };
    log::resetCounts();
    testing::internal::CaptureStderr();
    LeaderboardStore store(path);
    {
        // The refusal covers the load alone. The save below runs with working file calls and must
        // still fail, because the store remembers that it could not see the old scores.
        ScopedFileCalls calls(refusing);
        store.load();
    }
    // Scores are still accepted in memory after the failed load; only writing them out is refused.
    EXPECT_TRUE(store.add("b", 5, "2024-02-02"));
    std::string why;
    EXPECT_FALSE(store.save(&why));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(why, "permission denied");
    EXPECT_EQ(log::warningCount(), 2) << err;
    EXPECT_NE(err.find("leaderboard.json cannot be opened: permission denied"), std::string::npos)
        << err;
    std::ifstream f(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), kept);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    log::resetCounts();
}

TEST_F(LeaderboardStoreTest, AFailedSaveGivesItsCause) {
    LeaderboardStore store(path);
    store.add(kBoard, 5, "2024-02-02");
    FileCalls diskFull;
    diskFull.write = [](int, const void*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    // Stays in force to the end of the test, so every write made by save() fails.
    ScopedFileCalls calls(diskFull);
    testing::internal::CaptureStderr();
    std::string why;
    EXPECT_FALSE(store.save(&why));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(why, "no space left on device");
    EXPECT_NE(err.find("cannot save the leaderboard to " + path + ": no space left on device"),
              std::string::npos)
        << err;
    // A failed save leaves no half-written board under the real name.
    EXPECT_FALSE(fs::exists(path));
    log::resetCounts();
}

TEST_F(LeaderboardStoreTest, AHandWrittenBoardIsReadBestFirstAndCutToTheTenBest) {
    std::string items;
    // Written worst first and two too many, so load() has to sort as well as cut: 1 and 2 fall
    // out.
    for (int score = 1; score <= 12; ++score) {
        items += std::string(items.empty() ? "" : ",") + R"({"score": )" + std::to_string(score) +
                 R"(, "date": "d"})";
    }
    std::ofstream(path, std::ios::binary)
        << R"({"boards": {")" << kBoard << R"(": [)" << items << "]}}";
    LeaderboardStore store(path);
    store.load();
    EXPECT_EQ(scores(store), (std::vector<std::int64_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    // A new score lands in its place, not after the unsorted ones.
    EXPECT_TRUE(store.add(kBoard, 8, "e"));
    // The new 8 has another date than the kept one, so it is no duplicate; both stay and 3 drops
    // off the end.
    EXPECT_EQ(scores(store), (std::vector<std::int64_t>{12, 11, 10, 9, 8, 8, 7, 6, 5, 4}));
}

// A board lists finished battles with a total above 0: the sign-in's report of an empty record
// and the negative totals of defeats are not kept, also when an older file holds them.
TEST_F(LeaderboardStoreTest, OnlyTotalsAbove0AreKept) {
    LeaderboardStore store(path);
    // The casts give the braced list a single element type, the one INT64_MIN already has.
    for (std::int64_t s : {std::int64_t{0}, std::int64_t{-35}, std::int64_t{-1}, INT64_MIN})
        EXPECT_FALSE(store.add(kBoard, s, "2024-05-01")) << s;
    EXPECT_TRUE(store.entries(kBoard).empty());
    EXPECT_TRUE(store.add(kBoard, 1, "2024-05-01"));
    EXPECT_EQ(scores(store), (std::vector<std::int64_t>{1}));

    std::ofstream(path, std::ios::binary)
        << R"({"boards": {")" << kBoard
        << R"(": [{"score": 40, "date": "a"}, {"score": 0, "date": "b"}, {"score": -12, "date": "c"}]}})";
    // The first store was never saved, so this one reads just the text written above: 40 stays, 0
    // and -12 are dropped while loading.
    LeaderboardStore older(path);
    older.load();
    EXPECT_EQ(scores(older), (std::vector<std::int64_t>{40}));
    EXPECT_TRUE(fs::exists(path));  // a file with such scores is no broken file
}

TEST_F(LeaderboardStoreTest, TodayIsALocalCalendarDate) {
    const std::string today = LeaderboardStore::today();
    // Stops the test on a wrong length, before the fixed positions below are read. In "2024-05-01"
    // the dashes are at 4 and 7, the month at 5 and the day at 8.
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[4], '-');
    EXPECT_EQ(today[7], '-');
    const int month = std::stoi(today.substr(5, 2));
    const int day = std::stoi(today.substr(8, 2));
    EXPECT_TRUE(month >= 1 && month <= 12) << today;
    EXPECT_TRUE(day >= 1 && day <= 31) << today;
}

}  // namespace
}  // namespace hg
