/*
 * Turns the leaderboard file's JSON into sorted, capped lists in memory and back again. Loading
 * reads the text, parses it and checks each entry; one bad entry rejects the whole document, which
 * is then set aside. The reason a file must not be overwritten stays in unreadable_, and save()
 * refuses to write while that is set. A caller therefore loads first, then adds, then saves, since
 * add() changes memory only.
 */
#include "services/leaderboard_store.hpp"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace hg {
namespace {

// Fills the entry only after every check has passed. The types are tested before get, which throws
// on a mismatch; a score written as 120.0 is a float and is refused.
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

// On failure the list may already hold the entries before the broken one, so the caller must
// discard it.
bool readBoard(const std::string& board, const nlohmann::json& items,
               std::vector<LeaderboardEntry>& kept, std::string& why) {
    if (!items.is_array()) {
        why = "board \"" + board + "\" is not a list";
        return false;
    }
    for (const nlohmann::json& item : items) {
        LeaderboardEntry entry;
        if (!readEntry(item, entry)) {
            why = "board \"" + board + "\" holds a broken entry";
            return false;
        }
        if (LeaderboardStore::isKeptScore(entry.score))
            kept.push_back(entry);  // older files kept any total
    }
    keepBestFirst(kept);
    return true;
}

}  // namespace

LeaderboardStore::LeaderboardStore(std::string filePath) : path_(std::move(filePath)) {}

void LeaderboardStore::load() {
    using Status = StoredFileReading::Status;
    // Both are reset first, so a repeated load keeps neither old scores nor an old ban on saving.
    boards_.clear();
    unreadable_.clear();
    const StoredFileReading reading = readStoredFile(path_);
    // unreadable_ stays empty here, so the first save can create the file.
    if (reading.status == Status::Missing) return;
    if (reading.status != Status::Read) {
        unreadable_ = reading.why;
        log::warn("leaderboard file " + path_ + " cannot be opened: " + reading.why +
                  "; it is left where it is and not written, and the leaderboard starts empty");
        return;
    }
    std::string why;
    if (!parse(reading.text, why)) moveAside(why);
}

bool LeaderboardStore::parse(const std::string& text, std::string& why) {
    boards_.clear();
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("boards") ||
        !doc["boards"].is_object()) {
        why = "it is not a leaderboard file";
        return false;
    }
    for (const auto& [board, items] : doc["boards"].items()) {
        // The index creates the board even when its list is empty, so boards() names it too.
        if (!readBoard(board, items, boards_[board], why)) {
            boards_.clear();
            return false;
        }
    }
    return true;
}

void LeaderboardStore::moveAside(const std::string& why) {
    boards_.clear();
    std::string aside = setFileAside(path_);
    if (aside.empty()) {
        // The file still sits at the path, so this cause keeps save() from replacing it.
        unreadable_ = "it cannot be moved aside";
        log::warn("leaderboard file " + path_ + " cannot be read (" + why +
                  ") nor moved aside; it is not written, and the leaderboard starts empty");
        return;
    }
    log::warn("leaderboard file " + path_ + " was set aside as " + aside + " (" + why +
              "); the leaderboard starts empty");
}

std::string LeaderboardStore::toJson() const {
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [board, kept] : boards_) {
        nlohmann::json items = nlohmann::json::array();
        for (const LeaderboardEntry& e : kept)
            items.push_back({{"score", e.score}, {"date", e.date}});
        boards[board] = items;
    }
    nlohmann::json doc = {{"boards", boards}};
    return doc.dump(2) + "\n";
}

bool LeaderboardStore::save(std::string* why) const {
    std::string cause = unreadable_;
    // A cause left by load() skips the write altogether and is reported as the reason.
    if (cause.empty() && writeFileAtomically(path_, toJson(), &cause)) return true;
    log::warn("cannot save the leaderboard to " + path_ + ": " + cause +
              "; the previous file is unchanged");
    if (why) *why = cause;
    return false;
}

std::vector<std::string> LeaderboardStore::boards() const {
    std::vector<std::string> names;
    for (const auto& [board, kept] : boards_) names.push_back(board);
    return names;
}

std::vector<LeaderboardEntry> LeaderboardStore::entries(const std::string& board) const {
    // A lookup with find leaves the map as it is, so asking for an unknown board doesn't create
    // one.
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
    // The position is the count of scores at least as high. With 50, 30, 10 kept, a new 30 lands
    // at index 2; on a full board whose lowest is 30 it reaches index 10 and is turned away.
    if (static_cast<std::size_t>(at - kept.begin()) >= kKept) return false;
    kept.insert(at, report);
    // Inserting into a full board makes eleven, and the lowest drops off the end.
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
