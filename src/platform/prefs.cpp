#include "platform/prefs.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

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
        log::warn("stored progress " + path + " cannot be read (" + why + ") nor moved aside; starting from defaults");
    } else {
        log::warn("stored progress " + path + " cannot be read (" + why + "); kept as " + target +
                  ", starting from defaults");
    }
}
}  // namespace

void Prefs::open(const std::string& folder) {
    folder_ = folder;
    values_.clear();
    std::string path = filePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // no store yet: everything reads its default
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setAside(path, "not valid JSON");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer()) values_[it.key()] = v.get<int>();
        else if (v.is_number_float()) values_[it.key()] = v.get<float>();
        else if (v.is_string()) values_[it.key()] = v.get<std::string>();
        else log::warn("stored value \"" + it.key() + "\" has an unknown type and is ignored");
    }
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
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

float Prefs::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
    return std::get<std::string>(it->second);
}

bool Prefs::save() const {
    if (folder_.empty()) return false;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values_) {
        // Floats are stored with a decimal point so they read back as floats.
        if (std::holds_alternative<int>(v)) doc[key] = std::get<int>(v);
        else if (std::holds_alternative<float>(v)) doc[key] = static_cast<double>(std::get<float>(v));
        else doc[key] = std::get<std::string>(v);
    }
    if (writeFileAtomically(filePath(), doc.dump(2) + "\n")) return true;
    log::warn("cannot save progress to " + filePath() + "; the previous file is unchanged");
    return false;
}

}  // namespace hg
