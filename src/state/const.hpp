#pragma once
#include <string>

#include "platform/behaviour.hpp"

// Constants of the game. Const is a behaviour class whose hooks do nothing; only its
// static members are used. Of the constants only the leaderboard identifier is read by
// the game; the others (deviceType, IPAD, IPHONE, IPHONE5, appid, wp8ID,
// AndroidBuddleId, IS_PC, Gravity) are read by nothing and are left out.
namespace hg {

class Const : public Cloneable<Const, Behaviour> {
public:
    // The default value of LEADER_BOARD_ID.
    static constexpr const char* kDefaultLeaderBoardId = "org.houseguard.leaderboard";
    // The name of the environment variable that overrides it (a setting of the installation).
    static constexpr const char* kLeaderBoardIdVariable = "HOUSEGUARD_LEADERBOARD_ID";

    // LEADER_BOARD_ID: the identifier the score report uses. The value of the
    // environment variable HOUSEGUARD_LEADERBOARD_ID when it is set and not empty, else
    // "org.houseguard.leaderboard".
    static std::string LEADER_BOARD_ID();
};

}  // namespace hg
