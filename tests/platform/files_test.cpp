/*
 * Checks saving, reading and cleaning up stored files in a real folder. ScopedFileCalls swaps in a
 * set of file calls for its lifetime, which lets a test record the steps of a save or make one of
 * them fail with a chosen errno, while steps left unset do their usual work. The fixture gives
 * each test an empty folder and the path of a prefs.json that does not exist yet.
 */
#include "platform/files.hpp"

#include <gtest/gtest.h>

#include "platform/file_reading.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hg {
namespace {

namespace fs = std::filesystem;

using test::filesIn;
using test::fileText;

// The path an open descriptor stands for.
std::string pathOf(int fd) {
    // Linux keeps a link for each open descriptor. It shows the name at the time of the call, so a
    // file synced before its rename appears under its temporary name.
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
}

// Follows the convention of system calls: the cause goes into errno and the result is -1.
int failWith(int error) {
    errno = error;
    return -1;
}

bool isFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

class StoredFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path() /
                 ("hg-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run with the same process id would upset the tests that list the
        // whole folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // pathOf returns paths with symbolic links resolved. Where the temporary directory is
        // itself a link, the expected paths would not match without this.
        folder = fs::canonical(folder);
        path = (folder / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    std::string path;
};

// The calls a save makes, in order, each done for real after it is recorded.
struct CallLog {
    std::vector<std::string> calls;
    // The source names seen by rename, from which the tests learn the generated part of the name.
    std::vector<std::string> temporaryFiles;

    // The lambdas hold a pointer to this log, so it must outlive the calls made from it. The tests
    // declare it outside the block of the ScopedFileCalls.
    FileCalls recorder() {
        FileCalls c;
        c.write = [this](int fd, const void* data, std::size_t size) -> long {
            calls.push_back("write " + pathOf(fd));
            return static_cast<long>(::write(fd, data, size));
        };
        c.syncFile = [this](int fd) {
            // The label comes from the descriptor and not from which call was used, so a file
            // passed to syncFolder would show up in the log as a file.
            calls.push_back(std::string(isFolder(fd) ? "sync folder " : "sync file ") + pathOf(fd));
            return ::fsync(fd);
        };
        c.rename = [this](const char* from, const char* to) {
            calls.push_back(std::string("rename ") + from + " " + to);
            // Recording comes before the real call, so that errno is left as that call set it.
            temporaryFiles.push_back(from);
            return std::rename(from, to);
        };
        c.syncFolder = [this](int fd) {
            calls.push_back(std::string(isFolder(fd) ? "sync folder " : "sync file ") + pathOf(fd));
            return ::fsync(fd);
        };
        return c;
    }
};

// Before, the folder was never synced, so a save reported done could be lost with the power.
TEST_F(StoredFileTest, ASaveSyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
    CallLog log;
    {
        ScopedFileCalls calls(log.recorder());
        ASSERT_TRUE(writeFileAtomically(path, "{\"a\": 1}\n"));
    }
    ASSERT_EQ(log.temporaryFiles.size(), 1u);
    const std::string tmp = log.temporaryFiles[0];
    // The contents must be on disk before the rename puts them under the real name, or a power cut
    // could leave that name with missing data. Syncing the folder then makes the rename itself
    // last.
    const std::vector<std::string> expected = {
        "write " + tmp,
        "sync file " + tmp,
        "rename " + tmp + " " + path,
        "sync folder " + folder.string(),
    };
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(fileText(path), "{\"a\": 1}\n");
}

// Before, every save wrote PATH.tmp, so two writers on one folder truncated each other's file.
TEST_F(StoredFileTest, EverySaveWritesATemporaryFileOfItsOwnBesideTheTarget) {
    CallLog log;
    {
        ScopedFileCalls calls(log.recorder());
        ASSERT_TRUE(writeFileAtomically(path, "one"));
        ASSERT_TRUE(writeFileAtomically(path, "two"));
    }
    ASSERT_EQ(log.temporaryFiles.size(), 2u);
    EXPECT_NE(log.temporaryFiles[0], log.temporaryFiles[1]);
    for (const std::string& tmp : log.temporaryFiles) {
        EXPECT_EQ(fs::path(tmp).parent_path(), folder) << tmp;
        // "prefs.json.tmp-" has 15 characters and 6 more tell the saves apart, which makes 21.
        EXPECT_EQ(fs::path(tmp).filename().string().substr(0, 15), "prefs.json.tmp-") << tmp;
        EXPECT_EQ(fs::path(tmp).filename().string().size(), 21u) << tmp;
    }
    EXPECT_EQ(fileText(path), "two");
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"prefs.json"});
}

TEST_F(StoredFileTest, TheNewFileKeepsThePermissionsOfTheOneItReplaces) {
    std::ofstream(path) << "old";
    // Mode 0640 differs from the 0600 that mkstemp gives and from the 0644 usual under a umask of
    // 022, so a match points to the mode of the old file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// step is the name of a FileCalls member, why the message the save must report, and oldFileKept
// says whether the target still has its former contents after the failure.
struct StepFailure {
    const char* step;
    int error;
    const char* why;
    bool oldFileKept;
};

const StepFailure stepFailures[] = {
    {"write", ENOSPC, "no space left on device", true},
    {"write", EIO, "input/output error", true},
    {"syncFile", EIO, "input/output error", true},
    {"syncFile", EDQUOT, "disk quota exceeded", true},
    {"rename", EROFS, "read-only file system", true},
    {"rename", EACCES, "permission denied", true},
    {"syncFolder", EIO, "input/output error", false},  // the rename has happened by then
};

FileCalls failing(const StepFailure& f) {
    FileCalls c;
    // Copies for the lambdas to capture by value, so the returned calls do not depend on the table
    // row. A step name that matches none of the tests below would leave every call as it was.
    const int error = f.error;
    const std::string step = f.step;
    if (step == "write")
        c.write = [error](int, const void*, std::size_t) -> long { return failWith(error); };
    if (step == "syncFile") c.syncFile = [error](int) { return failWith(error); };
    if (step == "rename") c.rename = [error](const char*, const char*) { return failWith(error); };
    if (step == "syncFolder") c.syncFolder = [error](int) { return failWith(error); };
    return c;
}

TEST_F(StoredFileTest, AFailedStepNamesItsCauseAndLeavesNoTemporaryFile) {
    for (const StepFailure& f : stepFailures) {
        SCOPED_TRACE(std::string(f.step) + " " + f.why);
        // Each round starts from "old" again, whatever the round before left in the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "old";
        std::string why;
        {
            ScopedFileCalls calls(failing(f));
            EXPECT_FALSE(writeFileAtomically(path, "new", &why));
        }
        EXPECT_EQ(why, f.why);
        EXPECT_EQ(fileText(path), f.oldFileKept ? "old" : "new");
        // The temporary file must be gone in every case: removed after an early failure, or turned
        // into the target by the rename when the folder sync fails.
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"prefs.json"});
    }
}

TEST_F(StoredFileTest, AFolderThatCannotBeSyncedByItsFileSystemCountsAsSynced) {
    FileCalls c;
    // fsync gives EINVAL for a descriptor that does not support syncing. That is no lost write,
    // unlike the EIO of the same step, which makes a save fail.
    c.syncFolder = [](int) { return failWith(EINVAL); };
    ScopedFileCalls calls(c);
    EXPECT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(fileText(path), "new");
}

TEST_F(StoredFileTest, ReadingTakesOnlyARegularFileUpToTheLimit) {
    using Status = StoredFileReading::Status;
    EXPECT_EQ(readStoredFile(path).status, Status::Missing);

    std::ofstream(path, std::ios::binary) << "0123456789";
    // The limit is inclusive: 10 bytes pass a limit of 10. With a limit of 9 the text comes back
    // empty and not cut short.
    StoredFileReading r = readStoredFile(path, 10);
    EXPECT_EQ(r.status, Status::Read);
    EXPECT_EQ(r.text, "0123456789");
    r = readStoredFile(path, 9);
    EXPECT_EQ(r.status, Status::TooLarge);
    EXPECT_EQ(r.text, "");

    const std::string pipe = (folder / "pipe").string();
    // Opening a pipe for reading normally waits for a writer, so a reader that opened it like a
    // plain file would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    r = readStoredFile(pipe);  // returns at once: nobody writes to the pipe
    EXPECT_EQ(r.status, Status::NotRegular);
    EXPECT_EQ(r.why, "a named pipe");
    EXPECT_EQ(readStoredFile(folder.string()).why, "a folder");
    // /dev/zero reports a size of 0 but has no end, so a check of the size alone would let it
    // through.
    EXPECT_EQ(readStoredFile("/dev/zero").why, "a device");

    FileCalls c;
    // Replacing the call makes the refusal work for root as well, whom file permissions would not
    // stop.
    c.openForReading = [](const char*, int) { return failWith(EACCES); };
    ScopedFileCalls calls(c);
    r = readStoredFile(path);
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_EQ(r.why, "permission denied");
}

TEST_F(StoredFileTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
    // The names to remove end in .json.tmp, optionally followed by a dash and six letters or
    // digits.
    const char* stale[] = {"prefs.json.tmp", "prefs.json.tmp-a1B2c3",
                           "leaderboard.json.tmp-zzzzzz"};
    // Several of these are near misses: "toolong" has seven characters, "a1+2c3" contains a plus
    // sign, "letter.txt" is not a .json name, and ".json.tmp" has nothing in front of the ending.
    const char* kept[] = {
        "prefs.json",      "notes.txt", "prefs.json.tmp-toolong", "prefs.json.tmp-a1+2c3",
        "houseguard.lock", "draft.tmp", "letter.txt.tmp-a1B2c3",  ".json.tmp"};
    for (const char* name : stale) std::ofstream(folder / name) << "x";
    for (const char* name : kept) std::ofstream(folder / name) << "x";
    fs::create_directories(folder / "saves.json.tmp");  // a folder is nobody's temporary file
    removeStaleTemporaryFiles(folder.string());
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("saves.json.tmp");
    // filesIn returns sorted names, so the expected list has to be in the same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(folder), expected);
}

// The wording is that of the GNU C library, which has "No space left on device" for ENOSPC; the
// save failures above rely on the same texts.
TEST(ErrorText, IsTheLibraryTextInLowerCase) {
    EXPECT_EQ(errorText(ENOSPC), "no space left on device");
    EXPECT_EQ(errorText(EACCES), "permission denied");
    EXPECT_EQ(errorText(EROFS), "read-only file system");
}

}  // namespace
}  // namespace hg
