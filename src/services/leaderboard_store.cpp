#include "services/leaderboard_store.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace hg {
namespace {

namespace fs = std::filesystem;

bool readEntry(const nlohmann::json& item, LeaderboardEntry& entry) {
    if (!item.is_object() || !item.contains("score") || !item.contains("date")) return false;
    if (!item["score"].is_number_integer() || !item["date"].is_string()) return false;
    // A score beyond the 64-bit range would wrap around to a different one.
    if (item["score"].is_number_unsigned() && item["score"].get<std::uint64_t>() > INT64_MAX)
        return false;
    entry.score = item["score"].get<std::int64_t>();
    entry.date = item["date"].get<std::string>();
    return true;
}

// A board as add() keeps it: best first (equal scores in file order), at most kKept long. A file
// written by hand or by another tool may list its scores in any order.
void keepBestFirst(std::vector<LeaderboardEntry>& kept) {
    std::stable_sort(
        kept.begin(), kept.end(),
        [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    if (kept.size() > LeaderboardStore::kKept) kept.resize(LeaderboardStore::kKept);
}

}  // namespace

LeaderboardStore::LeaderboardStore(std::string filePath) : path_(std::move(filePath)) {}

void LeaderboardStore::load() {
    boards_.clear();
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::string text;
    if (!readTextFile(path_, text)) return moveAside("it cannot be read");
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("boards") ||
        !doc["boards"].is_object())
        return moveAside("it is not a leaderboard file");
    for (const auto& [board, items] : doc["boards"].items()) {
        if (!items.is_array()) return moveAside("board \"" + board + "\" is not a list");
        std::vector<LeaderboardEntry>& kept = boards_[board];
        for (const nlohmann::json& item : items) {
            LeaderboardEntry entry;
            if (!readEntry(item, entry))
                return moveAside("board \"" + board + "\" holds a broken entry");
            if (isKeptScore(entry.score)) kept.push_back(entry);  // older files kept any total
        }
        keepBestFirst(kept);
    }
}

void LeaderboardStore::moveAside(const std::string& why) {
    boards_.clear();
    std::string aside = setFileAside(path_);
    log::warn("leaderboard file " + path_ + " was set aside as " + aside + " (" + why +
              "); the leaderboard starts empty");
}

bool LeaderboardStore::save() const {
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [board, kept] : boards_) {
        nlohmann::json items = nlohmann::json::array();
        for (const LeaderboardEntry& e : kept)
            items.push_back({{"score", e.score}, {"date", e.date}});
        boards[board] = items;
    }
    nlohmann::json doc = {{"boards", boards}};
    if (writeFileAtomically(path_, doc.dump(2) + "\n")) return true;
    log::warn("cannot save the leaderboard to " + path_ + "; the previous file is unchanged");
    return false;
}

std::vector<LeaderboardEntry> LeaderboardStore::entries(const std::string& board) const {
    auto it = boards_.find(board);
    return it == boards_.end() ? std::vector<LeaderboardEntry>{} : it->second;
}

bool LeaderboardStore::add(const std::string& board, std::int64_t score, const std::string& date) {
    if (!isKeptScore(score)) return false;
    std::vector<LeaderboardEntry>& kept = boards_[board];
    const LeaderboardEntry report{score, date};
    for (const LeaderboardEntry& e : kept) {
        if (e == report) return false;  // the same result reported again that day
    }
    auto at = kept.begin();
    while (at != kept.end() && at->score >= score) ++at;  // after equal scores: earlier first
    if (static_cast<std::size_t>(at - kept.begin()) >= kKept) return false;
    kept.insert(at, report);
    if (kept.size() > kKept) kept.resize(kKept);
    return true;
}

std::string LeaderboardStore::today() {
    const LocalDateTime now = Clock::nowLocal();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
    return text;
}

}  // namespace hg
