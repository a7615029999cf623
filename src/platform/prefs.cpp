#include "platform/prefs.hpp"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/utf8.hpp"

namespace hg {

std::string defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/houseguard";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/houseguard";
}

std::string Prefs::filePath() const { return folder_ + "/prefs.json"; }

namespace {
// False when the file could not be moved either: then it stays, and no save may replace it.
bool setAside(const std::string& path, const std::string& why) {
    std::string target = setFileAside(path);
    if (target.empty()) {
        log::warn("stored progress " + path + " cannot be read (" + why +
                  ") nor moved aside; starting from defaults with saves turned off");
        return false;
    }
    log::warn("stored progress " + path + " cannot be read (" + why + "); kept as " + target +
              ", starting from defaults");
    return true;
}

const char* kindName(Prefs::Kind kind) {
    switch (kind) {
        case Prefs::Kind::Int:
            return "a whole number";
        case Prefs::Kind::Float:
            return "a decimal number";
        case Prefs::Kind::String:
            return "a text";
        case Prefs::Kind::None:
            break;
    }
    return "nothing";
}

// A stored value the store can hold as it is; false (and `why`) for one it cannot, such as a
// whole number beyond int or a decimal beyond float, which would otherwise change on the way in.
bool readValue(const nlohmann::json& v, std::variant<int, float, std::string>& out,
               std::string& why) {
    if (v.is_number_integer()) {
        const bool fits =
            v.is_number_unsigned()
                ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
        if (fits)
            out = static_cast<int>(v.get<std::int64_t>());
        else
            why = "is beyond the whole-number range";
        return fits;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        const bool fits = d >= -FLT_MAX && d <= FLT_MAX;
        if (fits)
            out = static_cast<float>(d);
        else
            why = "is beyond the decimal-number range";
        return fits;
    }
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    why = "has an unknown type";
    return false;
}
}  // namespace

void Prefs::open(const std::string& folder, Lock lock) {
    folder_ = folder;
    values_.clear();
    warnedKeys_.clear();
    savesOffCause_.clear();
    failures_ = SaveFailures();
    saveRequested_ = false;
    lock_.release();
    if (lock == Lock::Hold) takeFolderLock();
    readFile();
}

// Only the one game holding the lock writes the folder, so it alone may clear what writers
// that were killed in the middle of a save left behind.
void Prefs::takeFolderLock() {
    std::string why;
    switch (lock_.acquire(folder_, why)) {
        case FolderLock::State::Held:
            removeStaleTemporaryFiles(folder_);
            return;
        case FolderLock::State::Busy:
            log::warn("another game is using the data folder " + folder_ +
                      "; this game plays with its saves turned off");
            turnSavesOff(why);
            return;
        default:
            // A folder that cannot hold a lock file (read-only) cannot hold saves either; they
            // are tried and reported as they fail.
            log::warn("the data folder " + folder_ + " cannot be locked (" + why + ")");
    }
}

void Prefs::readFile() {
    using Status = StoredFileReading::Status;
    const std::string path = filePath();
    const StoredFileReading reading = readStoredFile(path);
    if (reading.status == Status::Missing) return;  // no store yet: everything reads its default
    if (reading.status != Status::Read) {
        log::warn("stored progress " + path + " cannot be opened: " + reading.why +
                  "; it is left where it is and this game plays with its saves turned off");
        turnSavesOff(reading.why);
        return;
    }
    std::string why;
    if (parse(reading.text, why)) return;
    if (!savesOn()) {
        // Another game owns the folder: what it keeps there is not this game's to move.
        log::warn("stored progress " + path + " cannot be read (" + why +
                  "); starting from defaults");
        return;
    }
    if (!setAside(path, why)) turnSavesOff("it cannot be read nor moved aside");
}

void Prefs::turnSavesOff(const std::string& cause) {
    savesOffCause_ = cause;
    failures_.notify(cause);
}

bool Prefs::parse(const std::string& text, std::string& why) {
    values_.clear();
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not valid JSON";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        Value value;
        std::string problem;
        if (readValue(it.value(), value, problem))
            values_[it.key()] = std::move(value);
        else
            log::warn("stored value \"" + it.key() + "\" in " + filePath() + " " + problem +
                      " and is ignored");
    }
    return true;
}

// A key that holds another kind reads its default; said once per key, as the value is lost
// at the next write of that key.
void Prefs::warnOtherKind(const std::string& key, Kind wanted) const {
    if (!warnedKeys_.insert(key).second) return;
    log::warn("stored value \"" + key + "\" in " + filePath() + " is " + kindName(kind(key)) +
              ", not " + kindName(wanted) + "; its default is used");
}

Prefs::Kind Prefs::kind(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Kind::None;
    if (std::holds_alternative<int>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::String;
}

int Prefs::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (!std::holds_alternative<int>(it->second)) {
        warnOtherKind(key, Kind::Int);
        return defaultValue;
    }
    return std::get<int>(it->second);
}

float Prefs::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (!std::holds_alternative<float>(it->second)) {
        warnOtherKind(key, Kind::Float);
        return defaultValue;
    }
    return std::get<float>(it->second);
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (!std::holds_alternative<std::string>(it->second)) {
        warnOtherKind(key, Kind::String);
        return defaultValue;
    }
    return std::get<std::string>(it->second);
}

bool Prefs::acceptKey(const std::string& key) const {
    if (isValidUtf8(key)) return true;
    log::error("stored value \"" + log::printable(key) +
               "\" is refused: its key is not UTF-8 text, which the store cannot save");
    return false;
}

bool Prefs::setInt(const std::string& key, int value) {
    if (!acceptKey(key)) return false;
    values_[key] = value;
    return true;
}

bool Prefs::setFloat(const std::string& key, float value) {
    if (!acceptKey(key)) return false;
    values_[key] = value;
    return true;
}

bool Prefs::setString(const std::string& key, const std::string& value) {
    if (!acceptKey(key)) return false;
    if (!isValidUtf8(value)) {
        log::error("stored value \"" + key + "\" is refused: \"" + log::printable(value) +
                   "\" is not UTF-8 text, which the store cannot save; it keeps its old value");
        return false;
    }
    values_[key] = value;
    return true;
}

std::string Prefs::toJson() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values_) {
        // Floats are stored with a decimal point so they read back as floats.
        if (std::holds_alternative<int>(v))
            doc[key] = std::get<int>(v);
        else if (std::holds_alternative<float>(v))
            doc[key] = static_cast<double>(std::get<float>(v));
        else
            doc[key] = std::get<std::string>(v);
    }
    return doc.dump(2) + "\n";
}

bool Prefs::save() {
    saveRequested_ = false;
    if (folder_.empty()) return false;
    if (!savesOn()) {
        failures_.add(savesOffCause_);  // said when they were turned off
        return false;
    }
    std::string why;
    try {
        if (writeFileAtomically(filePath(), toJson(), &why)) return true;
    } catch (const nlohmann::json::exception& e) {
        why = e.what();  // the writes refuse what JSON cannot hold, so this is a fault
    }
    log::warn("cannot save progress to " + filePath() + ": " + why +
              "; the previous file is unchanged");
    failures_.add(why);
    return false;
}

void Prefs::saveIfRequested() {
    if (saveRequested_) save();
}

}  // namespace hg
