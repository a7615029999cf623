#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/files.hpp"
#include "platform/prefs.hpp"

namespace hg {
namespace {

namespace fs = std::filesystem;

constexpr int kSavesPerWriter = 1000;

// Two stores on one folder with the lock bypassed (Lock::None), as two games were before the
// lock, save over and over while a reader reads the file. Before, both wrote PATH.tmp: readers
// saw empty files and valid JSON followed by a leftover tail, and saves failed when the other
// writer had renamed the shared file away. Every read must now be one writer's whole store.
TEST(PrefsConcurrency, TwoWritersSavingBesideAReaderNeverShowATornStore) {
    const fs::path folder =
        fs::temp_directory_path() / ("hg-prefs-race-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    Prefs writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w].open(folder.string());
        writers[w].setString("writer", w == 0 ? "first" : "second");
        writers[w].setInt("cystalnum", w == 0 ? 11 : 2222);
        // Unequal sizes, so that a tail left by the longer store would show.
        writers[w].setString("padding", std::string(w == 0 ? 6000 : 100, 'x'));
    }
    const std::string stores[2] = {writers[0].toJson(), writers[1].toJson()};
    // Syncing to disk changes nothing of what a reader sees; left out, the test runs in a second.
    FileCalls noSync;
    noSync.syncFile = [](int) { return 0; };
    noSync.syncFolder = [](int) { return 0; };
    ScopedFileCalls calls(noSync);

    std::atomic<int> writersDone{0}, failedSaves{0};
    auto write = [&](int w) {
        for (int i = 0; i < kSavesPerWriter; ++i) {
            if (!writers[w].save()) ++failedSaves;
        }
        ++writersDone;
    };
    int reads = 0, tornReads = 0;
    std::string firstTorn;
    std::thread first(write, 0), second(write, 1);
    const std::string path = (folder / "prefs.json").string();
    while (writersDone.load() < 2) {
        const StoredFileReading r = readStoredFile(path);
        if (r.status == StoredFileReading::Status::Missing) continue;  // before the first save
        ++reads;
        if (r.status == StoredFileReading::Status::Read &&
            (r.text == stores[0] || r.text == stores[1]))
            continue;
        if (++tornReads == 1) firstTorn = r.text.substr(0, 200) + " (" + r.why + ")";
    }
    first.join();
    second.join();

    EXPECT_EQ(failedSaves.load(), 0);
    EXPECT_EQ(tornReads, 0) << "of " << reads << " reads; the first: " << firstTorn;
    EXPECT_GT(reads, 0);
    Prefs after;
    after.open(folder.string());
    EXPECT_TRUE(after.toJson() == stores[0] || after.toJson() == stores[1]);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);  // no temporary file left behind
    fs::remove_all(folder);
}

}  // namespace
}  // namespace hg
