#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hg {

// One kept score and the local day it was reported on ("YYYY-MM-DD").
struct LeaderboardEntry {
    std::int64_t score = 0;
    std::string date;
    bool operator==(const LeaderboardEntry& o) const { return score == o.score && date == o.date; }
};

// The local leaderboards: per leaderboard identifier the ten best scores with their dates,
// best first, kept in one JSON file; a board lists only totals above 0. Writing is atomic (a
// temporary file of its own, synced, renamed); a file that reads but is no leaderboard is moved
// aside with a warning and the boards start empty; a file that cannot be read at all is left
// where it is and never replaced.
class LeaderboardStore {
public:
    static constexpr std::size_t kKept = 10;

    explicit LeaderboardStore(std::string filePath);

    // Reads the file; a missing file gives empty boards.
    void load();
    // Writes every board; false (with a warning, and `why` set to the cause) when the file could
    // not be replaced or may not be, because load() could not read it.
    bool save(std::string* why = nullptr) const;

    // The file format, for tools and tests: parse replaces the boards with those of a leaderboard
    // text (false, with `why`, and no boards for any other text); toJson gives the text save()
    // writes.
    bool parse(const std::string& text, std::string& why);
    std::string toJson() const;

    // The kept scores of a board, best first (equal scores: the earlier report first).
    std::vector<LeaderboardEntry> entries(const std::string& board) const;
    // The boards' identifiers, in order.
    std::vector<std::string> boards() const;
    // Keeps a report if it is among the ten best; a report equal to a kept score of the same
    // day is not added again, nor a total of 0 or less (the sign-in's report of an empty record,
    // a lost battle). Returns whether the board changed.
    bool add(const std::string& board, std::int64_t score, const std::string& date);

    // Whether a board lists a total: only finished battles with a total above 0.
    static bool isKeptScore(std::int64_t score) { return score > 0; }
    // Today's local date as "YYYY-MM-DD".
    static std::string today();
    const std::string& filePath() const { return path_; }

private:
    void moveAside(const std::string& why);

    std::string path_;
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
    std::string unreadable_;  // why load() could not read the file; empty when it could
};

}  // namespace hg
