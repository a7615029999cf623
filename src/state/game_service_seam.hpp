#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The online game service of the phone platform, as the game service object
// GameManager uses it: sign the local player in, ask whether the player is signed in, show the
// leaderboard and report a score. The stand-in of the platform services (src/services/)
// implements it and installs it with setGameService before the first GameManager::getInstance,
// since the sign-in starts once, when the game service object is created. Until then the
// default below is used: it never signs in, so every leaderboard call degrades to nothing.
namespace hg {

class GameService {
public:
    virtual ~GameService() = default;
    // Starts the sign-in of the local player; `done` receives the success flag, now or later
    // (on the main thread). The default never completes.
    virtual void authenticate(std::function<void(bool success)> done) { (void)done; }
    // Whether the local player is signed in now.
    virtual bool isSignedIn() const { return false; }
    // Opens the service's leaderboard screen.
    virtual void showLeaderboard() {}
    // Reports a score to a leaderboard; `done` receives the success flag. The default drops it.
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score,
                             std::function<void(bool success)> done) {
        (void)leaderboardId;
        (void)score;
        (void)done;
    }
};

// Installs the service GameManager talks to; nullptr puts the default back.
void setGameService(std::shared_ptr<GameService> service);
// The installed service (the default when none is installed).
GameService& gameService();

}  // namespace hg
