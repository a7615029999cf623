#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "services/leaderboard_store.hpp"

namespace hg {

class Runtime;

// The local game service's leaderboard screen "PanelLeaderboard": the ranked scores with their
// dates, and "btnClose", which removes the screen. Its captions come from the language tables
// when it opens.
class PanelLeaderboard : public Cloneable<PanelLeaderboard, Behaviour> {
public:
    static constexpr const char* kCanvasName = "LeaderboardCanvas";
    static constexpr int kSortOrder = 90;  // over the scene's screens, under the fade panel

    // Fills the rows "rank1".."rank10" (best first); an empty board says so in the first row.
    void showEntries(const std::vector<LeaderboardEntry>& entries);
    void OnClick(const std::string& name);
    const MessageTable& messages() const override;

    // One row: rank, score and date.
    static std::string rowText(std::size_t rank, const LeaderboardEntry& entry);
    // The first row's line while the board is empty, in the current language.
    static std::string emptyText();
};

// Opens the leaderboard screen in the active scene with `entries`, or refills the one that is
// open. Returns the "PanelLeaderboard" object.
GameObject* openLeaderboardPanel(Runtime& rt, const std::vector<LeaderboardEntry>& entries);

}  // namespace hg
