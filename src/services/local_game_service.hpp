#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime.hpp"
#include "state/game_service_seam.hpp"

namespace hg {

class LeaderboardStore;

// The online game service as this machine has it: nothing is sent anywhere. Sign-in completes
// a moment after it starts (or fails, by a setting), score reports keep the ten best scores
// with their dates in leaderboard.json beside the stored progress, and the leaderboard screen
// is the panel "PanelLeaderboard". Owned by a shared_ptr, so that the frame can reach it.
class LocalGameService : public GameService, public std::enable_shared_from_this<LocalGameService> {
public:
    struct Settings {
        double signInSeconds = 0.5;  // unscaled time from the start of a sign-in to its completion
        bool failSignIn = false;     // the sign-in completes with failure
    };
    // The environment variable that makes the sign-in fail when it is "1".
    static constexpr const char* kFailVariable = "HOUSEGUARD_GAME_SERVICE_FAIL";
    static Settings settingsFromEnvironment();

    explicit LocalGameService(Settings settings = settingsFromEnvironment());

    void authenticate(std::function<void(bool success)> done) override;
    bool isSignedIn() const override { return signedIn_; }
    void showLeaderboard() override;
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool success)> done) override;

    // Completes a pending sign-in once its time has come; the runtime's frame calls it.
    void poll(double unscaledNow);
    // leaderboard.json in the data folder of the current run.
    static std::string filePath();

private:
    static bool save(const LeaderboardStore& store);

    Settings settings_;
    bool signedIn_ = false;
    std::function<void(bool)> pendingSignIn_;
    double signInDueAt_ = 0;
};

// Drives the local game service's timed completions from the frame, on the main thread.
class GameServiceClock : public RuntimeSystem {
public:
    std::weak_ptr<LocalGameService> service;
    void endFrame() override;
};

}  // namespace hg
