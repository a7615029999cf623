#pragma once
#include <map>
#include <set>
#include <string>
#include <variant>

#include "platform/folder_lock.hpp"
#include "platform/save_failures.hpp"
namespace hg {

// The preference store: int, float and text values by key, with defaults on read. Writes
// change memory at once; save() writes the whole store atomically to prefs.json.
class Prefs {
public:
    // Whether the store holds its data folder's lock while it lives (a running game does; tests
    // and tools that read a folder beside a game do not).
    enum class Lock { None, Hold };

    // Reads prefs.json from the folder. A file that reads but cannot be parsed is moved aside.
    // A file that cannot be read at all (no permission, not a regular file, over 1 MB) is left
    // where it is and saves are turned off, so that no save replaces what was never read; so
    // they are when Lock::Hold finds another game holding the folder. A value the store cannot
    // hold unchanged (a list, a number beyond int or float) is ignored with a warning.
    void open(const std::string& folder, Lock lock = Lock::None);
    const std::string& folder() const { return folder_; }
    std::string filePath() const;

    // A key holding another kind reads the default, with a warning the first time.
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    // A key or a text that is not UTF-8 could never be saved: it is refused with an error
    // (false) and the store keeps what it held.
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);
    enum class Kind { None, Int, Float, String };
    Kind kind(const std::string& key) const;
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void deleteKey(const std::string& key) { values_.erase(key); }
    void clear() { values_.clear(); }

    // Writes to a temporary file of its own, syncs it and renames it over prefs.json; false on
    // failure (with a warning naming the cause), in which case the old file is left as it was.
    // Every save that does not reach the disk, refused ones included, counts in failures().
    bool save();
    // Asks for a save at the end of this frame: many changes in one frame make one write.
    void requestSave() { saveRequested_ = true; }
    bool saveRequested() const { return saveRequested_; }
    // The requested save, if any (the runtime calls it at the end of each frame).
    void saveIfRequested();

    bool savesOn() const { return savesOffCause_.empty(); }
    const std::string& savesOffCause() const { return savesOffCause_; }
    // Another game held the folder when the store was opened with Lock::Hold.
    bool folderBusy() const { return lock_.state() == FolderLock::State::Busy; }
    const SaveFailures& failures() const { return failures_; }
    SaveFailures& failures() { return failures_; }

    // The store's file format, for tools and tests: parse replaces the values with those of a
    // JSON object text (false, with `why`, for any other text); toJson gives the text save()
    // writes.
    bool parse(const std::string& text, std::string& why);
    std::string toJson() const;

private:
    using Value = std::variant<int, float, std::string>;
    void warnOtherKind(const std::string& key, Kind wanted) const;
    bool acceptKey(const std::string& key) const;
    void takeFolderLock();
    void readFile();
    void turnSavesOff(const std::string& cause);

    std::map<std::string, Value> values_;
    std::string folder_;
    mutable std::set<std::string> warnedKeys_;  // keys whose other kind was already reported
    FolderLock lock_;
    std::string savesOffCause_;  // empty while saves are on
    SaveFailures failures_;
    bool saveRequested_ = false;
};

// The folder for stored progress: $XDG_DATA_HOME/houseguard or ~/.local/share/houseguard.
std::string defaultDataFolder();

}  // namespace hg
