/*
 * Checks that a data folder has one holder at a time, first on FolderLock alone and then through
 * Prefs, which takes the lock when opened with Prefs::Lock::Hold. The fixture names and removes a
 * temporary folder for each test but does not create it, so that falls to the lock or to the test.
 * Rivals are either two objects in one process or a forked child that is killed while it holds the
 * lock. The Prefs tests also look at the files on disk, because a game without the lock has to
 * leave them as they were.
 */
#include "platform/folder_lock.hpp"

#include <gtest/gtest.h>

#include "platform/file_reading.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace hg {
namespace {

namespace fs = std::filesystem;

using test::fileText;

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart, so none of them contends for another's lock.
        folder = fs::temp_directory_path() /
                 ("hg-lock-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before its TearDown may have left a folder of
        // this very name.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(FolderLockTest, ASecondHolderFindsTheFolderBusyUntilTheFirstLetsGo) {
    std::string why;
    FolderLock first, second;
    EXPECT_EQ(first.acquire(folder.string(), why), FolderLock::State::Held);  // makes the folder
    // Both locks live in one process, so the conflict must arise between objects. A POSIX record
    // lock, which belongs to the whole process, would be granted here.
    EXPECT_EQ(second.acquire(folder.string(), why), FolderLock::State::Busy);
    EXPECT_EQ(why, "another game is using this data folder");
    first.release();
    EXPECT_EQ(second.acquire(folder.string(), why), FolderLock::State::Held);
    EXPECT_TRUE(fs::exists(folder / FolderLock::kFileName));  // the lock file stays
    // The hold must travel with the move: if it were lost on the way, the attempt by first below
    // would get Held instead of Busy.
    FolderLock moved = std::move(second);
    EXPECT_EQ(moved.state(), FolderLock::State::Held);
    EXPECT_EQ(first.acquire(folder.string(), why), FolderLock::State::Busy);
}

TEST_F(FolderLockTest, AFolderThatCannotHoldALockFileFailsWithTheCause) {
    fs::create_directories(folder);
    // A regular file stands where the path needs a directory, so nothing can be created below it.
    std::ofstream(folder / "file") << "x";
    std::string why;
    FolderLock lock;
    EXPECT_EQ(lock.acquire((folder / "file" / "data").string(), why), FolderLock::State::Failed);
    EXPECT_EQ(why, "not a directory");
}

// A game that is killed holds nothing: the system lets go of its lock, and no file is left that
// would keep the next game out.
TEST_F(FolderLockTest, TheLockOfAKilledGameIsReleasedByTheSystem) {
    // The child reports through this pipe once it has tried the lock. Without that wait the parent
    // could try first and find the folder free.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string why;
        FolderLock lock;
        // The outcome travels as a byte, since an expectation failing in the child would be
        // recorded only in the child's copy of the test.
        const char state =
            lock.acquire(folder.string(), why) == FolderLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &state, 1);
        ::pause();  // until killed
        ::_exit(0);
    }
    struct Reap {  // the child ends with the test, whatever happens
        explicit Reap(pid_t p) : pid(p) {}
        // A copy would kill and wait for the same pid a second time, when the number may already
        // belong to another process.
        Reap(const Reap&) = delete;
        Reap& operator=(const Reap&) = delete;
        pid_t pid;
        ~Reap() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    };
    // The optional allows the kill at a chosen point through reset(), while a failed ASSERT that
    // returns early still runs the destructor.
    std::optional<Reap> reap;
    reap.emplace(child);
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(state, 'y');
    std::string why;
    FolderLock mine;
    EXPECT_EQ(mine.acquire(folder.string(), why), FolderLock::State::Busy);
    // The destructor's waitpid returns only after the child has ended, so its lock is already gone
    // when the next attempt is made.
    reap.reset();  // killed
    EXPECT_EQ(mine.acquire(folder.string(), why), FolderLock::State::Held);
}

// A second game on the folder reads the store but never writes it: before, both games wrote
// the same temporary file and tore each other's saves.
TEST_F(FolderLockTest, ASecondGameOnTheFolderPlaysWithItsSavesTurnedOff) {
    Prefs first;
    first.open(folder.string(), Prefs::Lock::Hold);
    first.setInt("cystalnum", 7);
    ASSERT_TRUE(first.save());
    const std::string saved = fileText(folder / "prefs.json");
    // Reset after the first game has opened and saved, so that the count below holds only what the
    // second one logs.
    log::resetCounts();
    testing::internal::CaptureStderr();
    Prefs second;
    second.open(folder.string(), Prefs::Lock::Hold);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log::warningCount(), 1) << err;
    EXPECT_NE(err.find("another game is using the data folder " + folder.string() +
                       "; this game plays with its saves turned off"),
              std::string::npos)
        << err;
    EXPECT_TRUE(second.folderBusy());
    EXPECT_FALSE(second.savesOn());
    EXPECT_EQ(second.getInt("cystalnum"), 7);               // it plays from the stored progress
    ASSERT_NE(second.failures().pendingNotice(), nullptr);  // said on screen at once
    EXPECT_EQ(*second.failures().pendingNotice(), "another game is using this data folder");
    // Finding the folder busy raises a notice but does not count as a failure; the refused save
    // further down is what brings the count to 1.
    EXPECT_EQ(second.failures().count(), 0);
    second.setInt("cystalnum", 99);
    EXPECT_FALSE(second.save());
    EXPECT_EQ(second.failures().count(), 1);
    EXPECT_EQ(fileText(folder / "prefs.json"), saved);
    first.setInt("cystalnum", 8);
    EXPECT_TRUE(first.save());  // the first game saves on
    log::resetCounts();
}

TEST_F(FolderLockTest, OnlyTheHolderMovesABrokenStoreAsideAndClearsStaleTemporaryFiles) {
    fs::create_directories(folder);
    std::ofstream(folder / "prefs.json") << "{broken";
    std::ofstream(folder / "prefs.json.tmp-Ab12Cd") << "{\"left\": 1";  // a killed save's file
    // A bare lock plays the other game, because a Prefs that held the folder would itself move the
    // broken store aside.
    FolderLock other;
    std::string why;
    ASSERT_EQ(other.acquire(folder.string(), why), FolderLock::State::Held);
    testing::internal::CaptureStderr();
    {
        Prefs second;
        second.open(folder.string(), Prefs::Lock::Hold);
        EXPECT_TRUE(second.folderBusy());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(folder / "prefs.json"), "{broken");
    EXPECT_TRUE(fs::exists(folder / "prefs.json.tmp-Ab12Cd"));
    other.release();
    testing::internal::CaptureStderr();
    Prefs holder;
    holder.open(folder.string(), Prefs::Lock::Hold);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(holder.folderBusy());
    EXPECT_TRUE(holder.savesOn());
    EXPECT_TRUE(fs::exists(folder / "prefs.json.corrupt-1"));
    EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp-Ab12Cd"));
    log::resetCounts();
}

}  // namespace
}  // namespace hg
