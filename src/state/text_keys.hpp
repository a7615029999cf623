#pragma once
#include <string>
#include <vector>

#include "state/levels.hpp"

// Every text key the game looks up in the language tables, in one place. Screens use these
// names instead of spelling keys inline, and the language-file test checks that every language
// file carries every key listed by allTextKeys().
namespace hg::textkey {

// House and enemy base bars.
inline constexpr const char* Base = "Base";    // caption of the house's hit-point bar
inline constexpr const char* enemy = "enemy";  // caption of the enemy base's hit-point bar

// Battle top bar.
inline constexpr const char* menu = "menu";  // pause menu button

// Hero upgrade screen.
inline constexpr const char* Health = "Health";  // stat row names
inline constexpr const char* Damage = "Damage";
inline constexpr const char* Speed = "Speed";
inline constexpr const char* NextLevel = "NextLevel";      // continue button after a victory
inline constexpr const char* btnTitle = "btnTitle";        // back to the start menu
inline constexpr const char* FREEEXP = "FREEEXP";          // free-experience offer button
inline constexpr const char* btnClose = "btnClose";        // also the shop's close button
inline constexpr const char* btnRetry = "btnRetry";        // also the result screen after a defeat
inline constexpr const char* purchaseTip = "purchaseTip";  // one-time explanation of the screen

// Result screen.
inline constexpr const char* missionAcc = "missionAcc";    // title on victory
inline constexpr const char* missionFail = "missionFail";  // title on defeat
inline constexpr const char* totalBuild = "totalBuild";    // heroes deployed
inline constexpr const char* timeUsed = "timeUsed";
inline constexpr const char* totalKilled = "totalKilled";
inline constexpr const char* unitScore = "unitScore";
inline constexpr const char* totalScore = "totalScore";
inline constexpr const char* bonus = "bonus";              // crystal bonus
inline constexpr const char* btnContinue = "btnContinue";  // also the start menu's continue
inline constexpr const char* btnMainMenu = "btnMainMenu";  // also the pause menu's title button
inline constexpr const char* upgradeHero = "upgradeHero";  // the button to the upgrade screen

// Super support, shop and free-experience offer.
inline constexpr const char* superSupport = "superSupport";
inline constexpr const char* BUY = "BUY";
inline constexpr const char* itemShop = "itemShop";
inline constexpr const char* askSupport = "askSupport";    // question with boxes in stock
inline constexpr const char* supportRule = "supportRule";  // what one box gives
inline constexpr const char* btnYes = "btnYes";
inline constexpr const char* btnNo = "btnNo";
inline constexpr const char* NoSupport = "NoSupport";    // title with no box left
inline constexpr const char* UseSupport = "UseSupport";  // offer of a video for a box
inline constexpr const char* Shop = "Shop";              // the video button's caption
inline constexpr const char* videoRewardTip = "videoRewardTip";
inline constexpr const char* btnOK = "btnOK";
inline constexpr const char* adsNotReady = "adsNotReady";
inline constexpr const char* videoNotReady = "videoNotReady";  // tip: the video cannot be shown

// Title menu, start menu and pause menu.
inline constexpr const char* btnResume = "btnResume";
inline constexpr const char* btnRestart = "btnRestart";
inline constexpr const char* btnTutorial = "btnTutorial";
inline constexpr const char* btnStart = "btnStart";
inline constexpr const char* btnMore = "btnMore";
inline constexpr const char* btnReview = "btnReview";
inline constexpr const char* startTip = "startTip";  // confirmation of a new game
inline constexpr const char* btnLevel = "btnLevel";  // pause menu: the level grid; the grid's title
inline constexpr const char* btnTitleScreen = "btnTitleScreen";  // start menu: to the title scene
inline constexpr const char* levelLocked = "levelLocked";  // level grid: a locked level was tapped
inline constexpr const char* btnGC = "btnGC";        // title: the leaderboard; its screen's title
inline constexpr const char* noScores = "noScores";  // leaderboard screen: the board is empty
inline constexpr const char* btnQuit = "btnQuit";    // title: leave the game
inline constexpr const char* languageName = "languageName";  // title: the language's own name
inline constexpr const char* boxTimeTip = "boxTimeTip";      // tip of the time reward's box
inline constexpr const char* quitAsk = "quitAsk";            // confirmation of leaving the game

// Tips and tutorial.
inline constexpr const char* willUnlock = "willUnlock";    // followed by a space and a level number
inline constexpr const char* peopleLimit = "peopleLimit";  // tip: no squad place is free
inline constexpr const char* Next = "Next";
inline constexpr const char* Prev = "Prev";
inline constexpr const char* Play = "Play";

// The rewarded video of the local ads stand-in.
inline constexpr const char* videoAd = "videoAd";  // caption while the video plays
inline constexpr const char* btnSkip = "btnSkip";  // ends the video early, without the reward

// The notice of the first save of a run that failed; followed by ": " and the cause.
inline constexpr const char* saveFailed = "saveFailed";
// The result screen's button that keeps the battle's replay under a name, and its caption after.
inline constexpr const char* saveReplay = "saveReplay";
inline constexpr const char* saveReplayDone = "saveReplayDone";
// The effect preview scene.
inline constexpr const char* previewTitle = "previewTitle";
inline constexpr const char* previewHint = "previewHint";  // which keys play, how to leave
inline constexpr const char* fxJump = "fxJump";            // the six effects, keys 1 to 6
inline constexpr const char* fxExplosion = "fxExplosion";
inline constexpr const char* fxCoin = "fxCoin";
inline constexpr const char* fxPowerUp = "fxPowerUp";
inline constexpr const char* fxGameOver = "fxGameOver";
inline constexpr const char* fxLaser = "fxLaser";

// Numbered keys: a fixed prefix and a decimal number.
inline constexpr int priceCount = 1;                // shop offers: price0
inline constexpr int tutorPageCount = 5;            // tutorial pages: tutor0 .. tutor4
inline constexpr int levelNameCount = kLevelCount;  // level names: 关卡0 .. 关卡59, one per level
inline constexpr int heroNameCount = 5;             // upgrade screen: heroName0 .. heroName4

inline std::string price(int offer) { return "price" + std::to_string(offer); }
inline std::string tutor(int page) { return "tutor" + std::to_string(page); }
// Name of hero number `hero` (0..4), the header of its upgrade page.
inline std::string heroName(int hero) { return "heroName" + std::to_string(hero); }
// Name of level `level`, shown by the level tip when the battle begins.
inline std::string levelName(int level) { return "关卡" + std::to_string(level); }

// Every key above, the numbered ones included.
inline std::vector<std::string> allTextKeys() {
    std::vector<std::string> keys = {
        Base,       enemy,       menu,           Health,      Damage,       Speed,
        NextLevel,  btnTitle,    FREEEXP,        btnClose,    btnRetry,     purchaseTip,
        missionAcc, missionFail, totalBuild,     timeUsed,    totalKilled,  unitScore,
        totalScore, bonus,       btnContinue,    btnMainMenu, superSupport, BUY,
        itemShop,   askSupport,  supportRule,    btnYes,      btnNo,        NoSupport,
        UseSupport, Shop,        videoRewardTip, btnOK,       adsNotReady,  btnResume,
        btnRestart, btnTutorial, btnStart,       btnMore,     btnReview,    startTip,
        willUnlock, Next,        Prev,           Play,        btnLevel,     btnGC,
        btnQuit,    quitAsk,     videoAd,        btnSkip,     saveFailed,
    };
    for (const char* key : {upgradeHero, levelLocked, peopleLimit, noScores, videoNotReady,
                            btnTitleScreen, languageName, boxTimeTip, saveReplay, saveReplayDone})
        keys.push_back(key);
    for (const char* key :
         {previewTitle, previewHint, fxJump, fxExplosion, fxCoin, fxPowerUp, fxGameOver, fxLaser})
        keys.push_back(key);
    for (int i = 0; i < priceCount; ++i) keys.push_back(price(i));
    for (int i = 0; i < tutorPageCount; ++i) keys.push_back(tutor(i));
    for (int i = 0; i < levelNameCount; ++i) keys.push_back(levelName(i));
    for (int i = 0; i < heroNameCount; ++i) keys.push_back(heroName(i));
    return keys;
}

}  // namespace hg::textkey
