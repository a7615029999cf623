#include "platform/prefs.hpp"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace hg {

std::string defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/houseguard";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/houseguard";
}

std::string Prefs::filePath() const { return folder_ + "/prefs.json"; }

namespace {
void setAside(const std::string& path, const std::string& why) {
    std::string target = setFileAside(path);
    if (target.empty()) {
        log::warn("stored progress " + path + " cannot be read (" + why +
                  ") nor moved aside; starting from defaults");
    } else {
        log::warn("stored progress " + path + " cannot be read (" + why + "); kept as " + target +
                  ", starting from defaults");
    }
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

void Prefs::open(const std::string& folder) {
    folder_ = folder;
    values_.clear();
    warnedKeys_.clear();
    std::string path = filePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // no store yet: everything reads its default
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Moved aside rather than left for the next save to replace, which would lose it.
        setAside(path, "it cannot be opened");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setAside(path, "not valid JSON");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        Value value;
        std::string why;
        if (readValue(it.value(), value, why))
            values_[it.key()] = std::move(value);
        else
            log::warn("stored value \"" + it.key() + "\" in " + path + " " + why +
                      " and is ignored");
    }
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

bool Prefs::save() const {
    if (folder_.empty()) return false;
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
    std::string text;
    try {
        text = doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        // A key or text that is not UTF-8 cannot be written as JSON; the old file stays.
        log::warn("cannot save progress to " + filePath() + " (" + e.what() +
                  "); the previous file is unchanged");
        return false;
    }
    if (writeFileAtomically(filePath(), text)) return true;
    log::warn("cannot save progress to " + filePath() + "; the previous file is unchanged");
    return false;
}

}  // namespace hg
