#include "services/local_game_service.hpp"

#include <cstdlib>
#include <filesystem>

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/leaderboard_panel.hpp"
#include "services/leaderboard_store.hpp"
#include "state/const.hpp"

namespace hg {

LocalGameService::Settings LocalGameService::settingsFromEnvironment() {
    Settings settings;
    const char* fail = std::getenv(kFailVariable);
    settings.failSignIn = fail && std::string(fail) == "1";
    return settings;
}

LocalGameService::LocalGameService(Settings settings) : settings_(settings) {}

std::string LocalGameService::filePath() {
    const std::string folder =
        Runtime::exists() ? Runtime::current().prefs().folder() : std::string();
    if (folder.empty()) return "";
    return (std::filesystem::path(folder) / "leaderboard.json").string();
}

// The leaderboard shares the data folder, and its saves, with the store: none while the store's
// saves are off (another game holds the folder), and a failure counts with the store's.
bool LocalGameService::save(const LeaderboardStore& store) {
    Prefs& prefs = Runtime::current().prefs();
    std::string why = prefs.savesOffCause();
    if (why.empty() && store.save(&why)) return true;
    prefs.failures().add(why);
    return false;
}

void LocalGameService::authenticate(std::function<void(bool success)> done) {
    if (!done) return;
    if (!Runtime::exists()) {
        done(false);  // without a running game there is no clock to complete it on
        return;
    }
    Runtime& runtime = Runtime::current();
    pendingSignIn_ = std::move(done);
    signInDueAt_ = runtime.unscaledTime() + settings_.signInSeconds;
    runtime.system<GameServiceClock>().service = weak_from_this();
}

void LocalGameService::poll(double unscaledNow) {
    constexpr double kSlack = 1e-6;  // summed frame times round a little
    if (!pendingSignIn_ || unscaledNow + kSlack < signInDueAt_) return;
    std::function<void(bool)> done = std::move(pendingSignIn_);
    pendingSignIn_ = nullptr;
    signedIn_ = !settings_.failSignIn;
    done(signedIn_);
}

void LocalGameService::reportScore(const std::string& leaderboardId, std::int64_t score,
                                   std::function<void(bool success)> done) {
    const std::string path = filePath();
    bool success = signedIn_ && !path.empty();
    if (success) {
        LeaderboardStore store(path);
        store.load();
        // A report that changes nothing (not among the best, or already kept today) succeeds.
        if (store.add(leaderboardId, score, LeaderboardStore::today())) success = save(store);
    }
    if (done) done(success);
}

void LocalGameService::showLeaderboard() {
    if (!signedIn_ || !Runtime::exists()) return;
    const std::string path = filePath();
    LeaderboardStore store(path);
    if (!path.empty()) store.load();
    openLeaderboardPanel(Runtime::current(), store.entries(Const::LEADER_BOARD_ID()));
}

void GameServiceClock::endFrame() {
    if (std::shared_ptr<LocalGameService> s = service.lock())
        s->poll(Runtime::current().unscaledTime());
}

}  // namespace hg
