/*
 * Brings up one shared service object and routes progress, language, sound and leaderboard
 * requests through it. The first getInstance() call stores the object, loads preferences into
 * GameData, picks the language, starts the sign-in and looks up the music object, in that order.
 * Sound calls go on to the installed playback and leaderboard calls to the installed game service,
 * whose answers return through callbacks.
 */
#include "state/game_manager.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "state/const.hpp"
#include "state/game_data.hpp"
#include "state/game_service_seam.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/sound_seam.hpp"
#include "state/stored_progress.hpp"

namespace hg {
namespace {
std::shared_ptr<GameManager>& instanceSlot() {
    static std::shared_ptr<GameManager> instance;
    return instance;
}

// A completion that reaches the service object only while it still exists.
std::weak_ptr<GameManager> self() { return instanceSlot(); }
}  // namespace

// --- Creation ---------------------------------------------------------------------

GameManager& GameManager::getInstance() {
    std::shared_ptr<GameManager>& slot = instanceSlot();
    if (slot) return *slot;
    // The slot is filled first because later steps depend on it: self() in initGameCenter takes
    // its weak pointer from here, and a nested getInstance() returns this object instead of
    // creating a second one.
    slot = std::make_shared<GameManager>();  // 1. stored before anything else runs
    GameManager& manager = *slot;
    loadPrefs();               // 2. also creates GameData
    manager.initLocalize();    // 3.
    manager.initGameCenter();  // 4.
    if (Runtime::exists())
        manager.music = Runtime::current().find(objname::music);  // 5. absent: silence
    return manager;
}

bool GameManager::exists() { return instanceSlot() != nullptr; }

// References from an earlier getInstance() dangle after this, while a pending sign-in or score
// callback finds its weak pointer expired and does nothing.
void GameManager::resetForTests() {
    instanceSlot().reset();
    systemLanguage.reset();
    GameData::resetForTests();
}

// --- stored progress ---------------------------------------------------------------

void GameManager::loadPrefs() {
    // Fetched ahead of the runtime check, so the record exists even when nothing can be loaded,
    // and then keeps the values it has.
    GameData& data = GameData::getInstance();
    if (!Runtime::exists()) {
        log::warn("stored progress not loaded: there is no runtime with a preference store");
        return;
    }
    const Prefs& prefs = Runtime::current().prefs();
    for (int n = 0; n <= 4; ++n)
        processState(n, prefs.getString(prefkey::heroState(n), prefkey::heroStateDefault));
    data.nCrystal = storedprogress::readInt(prefkey::cystalnum, 0, 0, prefkey::kMaxCount);
    data.nSuperBox = storedprogress::readInt(prefkey::nSuperBox, prefkey::superBoxDefault, 0,
                                             prefkey::kMaxCount);
    data.levelPassed =
        storedprogress::readInt(prefkey::levelPassed, 0, 0, prefkey::kMaxLevelPassed);
    data.isSoundOn = prefs.getInt(prefkey::sound, 0);
    data.isSfxOn = prefs.getInt(prefkey::sfx, 0);
}

// A malformed text is reported but still installed with the levels the reader recovered. The
// number is checked last: heroState(no) is null outside 0..4, so a text for hero 5 is parsed and
// then dropped.
void GameManager::processState(int no, const std::string& state) {
    const HeroStateReading reading = readHeroStateText(state);
    if (!reading.wellFormed) {
        log::warn("stored progress: \"" + prefkey::heroState(no) + "\" holds \"" +
                  log::printable(state) + "\", which is no hero state text (" + reading.problem +
                  "); loaded as " + heroStateText(reading.levels));
    }
    HeroState* target = GameData::getInstance().heroState(no);
    if (target) *target = reading.levels;
}

// --- localization start-up ---------------------------------------------------------

// The language chosen in the game, else the system's; the --lang option overrides both for one
// run.
void GameManager::initLocalize() {
    Localization* localization = Localization::Instance();
    if (!localization) return;  // Instance has logged the missing object
    // Each later source replaces id only when it names an existing entry. With seven languages, a
    // system id of 6, a stored choice of 2 and an override of 9 end in language 2 and a warning
    // about 9.
    int id = GameData::getInstance().GetSystemLaguage();
    if (const std::optional<int> chosen = storedprogress::readLanguage()) {
        if (*chosen >= 0 && *chosen < static_cast<int>(localization->languages.size()))
            id = *chosen;
        else
            log::warn("stored progress: \"" + std::string(prefkey::language) + "\" holds " +
                      std::to_string(*chosen) + ", which is no language; using language " +
                      std::to_string(id));
    }
    if (const std::optional<int> wanted = Localization::languageOverride()) {
        if (*wanted >= 0 && *wanted < static_cast<int>(localization->languages.size())) {
            id = *wanted;
        } else {
            log::warn("language " + std::to_string(*wanted) + " does not exist (ids 0.." +
                      std::to_string(static_cast<int>(localization->languages.size()) - 1) +
                      "); using language " + std::to_string(id));
        }
    }
    localization->SetLanguage(id);
}

// --- sound playback ----------------------------------------------------------------

AudioSource* GameManager::playSfx(const std::string& str) {
    // With no playback installed the result is null, which callers must allow for; the other sound
    // calls then do nothing.
    SoundPlayback* playback = soundPlayback();
    return playback ? playback->playSfx(*this, str) : nullptr;
}

void GameManager::playMusic(const std::string& str, bool isforce) {
    if (SoundPlayback* playback = soundPlayback()) playback->playMusic(*this, str, isforce);
}

void GameManager::stopBGMusic() {
    if (SoundPlayback* playback = soundPlayback()) playback->stopBGMusic(*this);
}

void GameManager::stopAllSFX() {
    if (SoundPlayback* playback = soundPlayback()) playback->stopAllSFX(*this);
}

void GameManager::stopMusic(const std::string& name) {
    if (SoundPlayback* playback = soundPlayback()) playback->stopMusic(*this, name);
}

// --- online game service and ad hooks ----------------------------------------------

void GameManager::initGameCenter() {
    // The callback may run during creation or much later. Locking the weak pointer keeps the
    // object alive while the handler runs, and skips the handler if the object is already gone.
    gameService().authenticate([manager = self()](bool success) {
        if (const std::shared_ptr<GameManager> m = manager.lock()) m->HandleAuthenticated(success);
    });
}

void GameManager::HandleAuthenticated(bool success) {
    if (!success) return;  // not retried during the run
    isAuthored = true;
    submitGameCenter();
}

void GameManager::submitGameCenter() {
    if (!isAuthored) return;
    ReportScore(Const::LEADER_BOARD_ID(), GameData::getInstance().bestScore);
}

void GameManager::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    // isAuthored only records that a sign-in succeeded once, so the service is asked for the
    // present state before each report.
    if (!gameService().isSignedIn()) return;
    gameService().reportScore(leaderboardId, score, [manager = self()](bool success) {
        if (const std::shared_ptr<GameManager> m = manager.lock()) m->HandleScoreReported(success);
    });
}

void GameManager::HandleScoreReported(bool /*success*/) {}

void GameManager::ShowLeaderboard() {
    log::info("showLeaderboard");
    if (gameService().isSignedIn()) gameService().showLeaderboard();
}

void GameManager::showBanner() {}  // the game shows no banner ads
void GameManager::hideBanner(bool /*isHidden*/) {}
void GameManager::CacheInterestial() {}
void GameManager::ShowInterestitial() {}
void GameManager::CacheVideo() {}

// The reward argument is ignored: each completed video passes a fixed step of 2 to grown.
void GameManager::didCompleteRewardedVideo(int /*reward*/) {
    GameData& data = GameData::getInstance();
    data.nCrystal = grown(data.nCrystal, 2);
    // Without a runtime the crystals change in memory alone, with no storing and no panel refresh.
    if (!Runtime::exists()) return;
    storedprogress::writeCrystals();
    // Looked up at each call, since the panel may be absent; it is told only after nCrystal has
    // its new value.
    if (GameObject* panel = Runtime::current().find(objname::PanelUpgrade))
        panel->sendMessage(msgname::refreshView);
    storedprogress::save();
}

}  // namespace hg
