/*
 * Looks the leaderboard identifier up in the environment afresh at each call.
 */
#include "state/const.hpp"

#include <cstdlib>

namespace hg {

std::string Const::LEADER_BOARD_ID() {
    const char* value = std::getenv(kLeaderBoardIdVariable);
    if (value && *value) return value;
    return kDefaultLeaderBoardId;
}

}  // namespace hg
