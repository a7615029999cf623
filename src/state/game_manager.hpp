#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.hpp"

// The one game service object: stored-progress loading, localization
// start-up, sound playback, the leaderboard and the ad hooks.
// A plain object, created by the first getInstance() and kept for the whole process.
namespace hg {

class AudioSource;
class GameObject;

class GameManager {
public:
    // --- Fields set at creation -------------------------------------------------
    std::vector<Handle<AudioSource>> currentSFX;  // effect sources tracked for stopAllSFX
    std::map<std::string, int> sfxdic;  // effect name → 1 while its first source is tracked
    Handle<AudioSource> cWalk;          // none
    Handle<AudioSource> bgMusic;        // the current background music source, or none
    std::string musicName;              // name of the current background music, "" when none
    Handle<GameObject> music;           // the scene object "music", looked up once at creation
    std::string fontName;               // none; nothing reads it
    bool isEn = false;                  // nothing reads it
    bool isAuthored = false;            // the local player was signed in during this run
    static inline std::optional<int> systemLanguage;  // none; nothing reads it

    // The single service object; the first call creates it: load stored progress, select the
    // language, start the sign-in, find "music".
    static GameManager& getInstance();

    // --- stored progress ---------------------------------------------------------
    // Loads the stored progress of the runtime's preference store into GameData.
    static void loadPrefs();
    // Parses a hero state text and installs it as the upgrade array of hero number `no` (0..4;
    // other numbers are dropped). A text the writer never makes keeps its valid leading parts,
    // 0 for the rest, levels clamped to 0..6, with one warning naming the key.
    static void processState(int no, const std::string& state);

    // --- localization start-up ---------------------------------------------------
    // Selects the language on Localization::Instance(): the language chosen in the game (the
    // "language" key), else GetSystemLaguage; the id of Localization::setLanguageOverride (the
    // --lang option) instead when one is set.
    void initLocalize();

    // --- sound playback, forwarded to the installed SoundPlayback ----------------
    AudioSource* playSfx(const std::string& str);
    void playMusic(const std::string& str, bool isforce);
    void stopBGMusic();
    void stopAllSFX();
    void stopMusic(const std::string& musicName);

    // --- online game service and ad hooks ----------------------------------------
    void initGameCenter();  // starts the sign-in; completion is HandleAuthenticated
    void HandleAuthenticated(bool success);  // success: isAuthored, then submitGameCenter
    void submitGameCenter();                 // when signed in: report bestScore to LEADER_BOARD_ID
    void ReportScore(const std::string& leaderboardId, std::int64_t score);
    void HandleScoreReported(bool success);     // does nothing
    void ShowLeaderboard();                     // logs "showLeaderboard"; opens it when signed in
    void showBanner();                          // no banner ads are shown
    void hideBanner(bool isHidden);             // does nothing
    void CacheInterestial();                    // does nothing
    void ShowInterestitial();                   // does nothing
    void CacheVideo();                          // does nothing
    void didCompleteRewardedVideo(int reward);  // +2 crystals, store, refresh "PanelUpgrade", save

    // Test support: forgets the service object (and GameData), so the next getInstance()
    // creates both afresh. Installed seams (game service, sound playback) are kept.
    static void resetForTests();
    // Whether the service object exists (for tests and diagnostics).
    static bool exists();
};

}  // namespace hg
