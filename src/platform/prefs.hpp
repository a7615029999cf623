#pragma once
#include <map>
#include <set>
#include <string>
#include <variant>

namespace hg {

// The preference store: int, float and text values by key, with defaults on read. Writes
// change memory at once; save() writes the whole store atomically to prefs.json.
class Prefs {
public:
    // Reads prefs.json from the folder; a file that cannot be parsed is moved aside. A value the
    // store cannot hold unchanged (a list, a number beyond int or float) is ignored with a warning.
    void open(const std::string& folder);
    const std::string& folder() const { return folder_; }
    std::string filePath() const;

    // A key holding another kind reads the default, with a warning the first time.
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, int value) { values_[key] = value; }
    void setFloat(const std::string& key, float value) { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) { values_[key] = value; }
    enum class Kind { None, Int, Float, String };
    Kind kind(const std::string& key) const;
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void deleteKey(const std::string& key) { values_.erase(key); }
    void clear() { values_.clear(); }

    // Writes to a temporary file, flushes it and renames it over prefs.json; false on failure
    // (with a warning), in which case the old file is left as it was.
    bool save() const;

private:
    using Value = std::variant<int, float, std::string>;
    void warnOtherKind(const std::string& key, Kind wanted) const;

    std::map<std::string, Value> values_;
    std::string folder_;
    mutable std::set<std::string> warnedKeys_;  // keys whose other kind was already reported
};

// The folder for stored progress: $XDG_DATA_HOME/houseguard or ~/.local/share/houseguard.
std::string defaultDataFolder();

}  // namespace hg
