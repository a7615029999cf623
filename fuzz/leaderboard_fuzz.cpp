// leaderboard.json as the local leaderboard reads it. Properties: every board keeps at most ten
// scores, best first; what was read is written and reads back as the same boards.
#include "fuzz_support.hpp"
#include "services/leaderboard_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hg;
    LeaderboardStore store("");
    std::string why;
    if (!store.parse(fuzz::text(data, size), why)) {
        fuzz::check(store.boards().empty(), "a refused file leaves no boards");
        return 0;
    }
    for (const std::string& board : store.boards()) {
        const std::vector<LeaderboardEntry> kept = store.entries(board);
        fuzz::check(kept.size() <= LeaderboardStore::kKept, "a board keeps at most ten scores");
        for (std::size_t i = 1; i < kept.size(); ++i)
            fuzz::check(kept[i - 1].score >= kept[i].score, "a board is best first");
    }
    LeaderboardStore again("");
    fuzz::check(again.parse(store.toJson(), why), "the saved boards parse");
    fuzz::check(again.boards() == store.boards(), "the saved boards read back");
    for (const std::string& board : store.boards())
        fuzz::check(again.entries(board) == store.entries(board), "the saved scores read back");
    return 0;
}
