#pragma once

// The names the scene builders and the behaviours share: scenes, the objects behaviours look
// up by name, the messages they send each other and the tags they compare. Both sides spell a
// name through these constants, so a misspelt one fails to compile instead of finding nothing
// at run time. The values are the runtime names and stay as they are.
namespace hg {

namespace scenename {
inline constexpr const char* MainMenu = "MainMenu";  // the title
inline constexpr const char* Game = "Game";          // the battle
inline constexpr const char* Preview = "Preview";    // the effect preview (--preview only)
// A level-menu scene the game never registers; the checks for it stay harmless.
inline constexpr const char* LevelMenu = "LevelMenu";
}  // namespace scenename

namespace objname {
// The battlefield.
inline constexpr const char* GameMain = "GameMain";          // the battle controller
inline constexpr const char* basement = "basement";          // the house
inline constexpr const char* houseDetect = "houseDetect";    // the house's second target
inline constexpr const char* housedestroy = "housedestroy";  // the house's debris
inline constexpr const char* enemy = "enemy";                // the enemy base, the wave generator
inline constexpr const char* ground = "ground";
inline constexpr const char* bg = "bg";              // the background
inline constexpr const char* DropItem = "DropItem";  // rolls the item drops
inline constexpr const char* plane = "plane";        // the strike vehicles
inline constexpr const char* tank = "tank";
inline constexpr const char* tanksmoke = "tanksmoke";  // the tank's drawn body
inline constexpr const char* wind = "wind";
inline constexpr const char* body = "body";    // a unit's or vehicle's drawn child
inline constexpr const char* music = "music";  // owns every audio source

// The templates, waiting below the field, and the effects cloned from them.
inline constexpr const char* templates = "templates";
inline constexpr const char* explode = "explode";
inline constexpr const char* dust = "dust";
inline constexpr const char* groundattack = "groundattack";
inline constexpr const char* disappear = "disappear";
inline constexpr const char* heropieces = "heropieces";
inline constexpr const char* zombiepieces = "zombiepieces";
inline constexpr const char* stone = "stone";
inline constexpr const char* bomb = "bomb";
inline constexpr const char* tankfire = "tankfire";

// The battle's heads-up display.
inline constexpr const char* PanelTopBar = "PanelTopBar";
inline constexpr const char* mainbg = "mainbg";  // the top bar's plate, parent of the rest
inline constexpr const char* TextCoin = "TextCoin";
inline constexpr const char* TextPeople = "TextPeople";
inline constexpr const char* TextRage = "TextRage";
inline constexpr const char* TextTime = "TextTime";
inline constexpr const char* ToggleSpeed = "ToggleSpeed";
inline constexpr const char* ToggleMusic = "ToggleMusic";  // also on the title
inline constexpr const char* ToggleSfx = "ToggleSfx";      // also on the title
inline constexpr const char* btnGameMenu = "btnGameMenu";
inline constexpr const char* househp = "househp";        // the house bar's group
inline constexpr const char* househppbr = "househppbr";  // the house bar's fill
inline constexpr const char* enemyhppbr = "enemyhppbr";  // the enemy base bar's fill

// The deploy bar: the hero buttons h1..h5, the strike buttons s1..s3, the super box, the
// cool-down mask in each and the lock images over the locked ones.
inline constexpr const char* h1 = "h1";
inline constexpr const char* h2 = "h2";
inline constexpr const char* h3 = "h3";
inline constexpr const char* h4 = "h4";
inline constexpr const char* h5 = "h5";
inline constexpr const char* s1 = "s1";
inline constexpr const char* s2 = "s2";
inline constexpr const char* s3 = "s3";
inline constexpr const char* superBox = "superBox";
inline constexpr const char* iconmask = "iconmask";
inline constexpr const char* lock1 = "lock1";
inline constexpr const char* lock2 = "lock2";
inline constexpr const char* lock3 = "lock3";
inline constexpr const char* lock4 = "lock4";
inline constexpr const char* lock5 = "lock5";
inline constexpr const char* lock6 = "lock6";
inline constexpr const char* locksupport = "locksupport";

// Panels that behaviours elsewhere open, refresh or hand on.
inline constexpr const char* PanelFade = "PanelFade";
inline constexpr const char* PanelTip = "PanelTip";
inline constexpr const char* PanelConfirmSupport = "PanelConfirmSupport";
inline constexpr const char* PanelGameMenu = "PanelGameMenu";
inline constexpr const char* PanelTutorial = "PanelTutorial";
inline constexpr const char* PanelUpgrade = "PanelUpgrade";
inline constexpr const char* LevelPanel = "LevelPanel";  // the title's level grid
inline constexpr const char* TipsLevel = "TipsLevel";    // the grid's locked-level tip
inline constexpr const char* levelLock = "lockIcon";     // a level button's lock, while locked
inline constexpr const char* levelWon = "wonMark";       // a level button's mark, once won
}  // namespace objname

namespace msgname {
// Units, bases and bars.
inline constexpr const char* startBattle = "startBattle";  // the wave generator started: grow
inline constexpr const char* startClock = "startClock";    // the battle began: the clock runs
inline constexpr const char* startMove = "startMove";      // a clone (never a template) sets off
inline constexpr const char* hurt = "hurt";                // int: damage; text: who hit a bar
inline constexpr const char* attack = "attack";            // the attack clip reached its hit frame
inline constexpr const char* explode = "explode";          // a debris burst flies apart
inline constexpr const char* gameWin = "gameWin";          // to "GameMain"
inline constexpr const char* gameFailed = "gameFailed";

// Screens.
inline constexpr const char* refreshView = "refreshView";  // a panel redraws from the record
inline constexpr const char* refresh = "refresh";          // the tutorial back to its first page
inline constexpr const char* returnTitle = "returnTitle";  // int: what the fade does next
inline constexpr const char* showLevel = "showLevel";      // the tip names the level
inline constexpr const char* notUnlocked = "notUnlocked";  // int: the level that opens a button
inline constexpr const char* PeopleReachLimit = "PeopleReachLimit";

// Taps and switches, as the builders wire them to the behaviours' handlers.
inline constexpr const char* OnClick = "OnClick";    // a button's default message
inline constexpr const char* OnToggle = "OnToggle";  // a switch's default message
inline constexpr const char* touchme = "touchme";    // a deploy button
inline constexpr const char* upSpeed = "upSpeed";
inline constexpr const char* OnToggleMusic = "OnToggleMusic";
inline constexpr const char* OnClickMainMenu = "OnClickMainMenu";
inline constexpr const char* OnOKClick = "OnOKClick";
inline constexpr const char* OnPlusClick = "OnPlusClick";
inline constexpr const char* OnNextClick = "OnNextClick";
inline constexpr const char* OnTitle = "OnTitle";
inline constexpr const char* OnExpClick = "OnExpClick";
inline constexpr const char* pageLeft = "pageLeft";
inline constexpr const char* pageRight = "pageRight";
inline constexpr const char* Close = "Close";
}  // namespace msgname

namespace tagname {
inline constexpr const char* Player = "Player";  // the house and the heroes: zombies' targets
inline constexpr const char* enemy = "enemy";    // zombies in play (clones, never templates)
inline constexpr const char* Untagged = "Untagged";
}  // namespace tagname

// The keys whose work a replay records and presses again (the other keys of the window press
// buttons, which it records as such).
namespace keyname {
inline constexpr const char* back = "back";    // Escape, a phone's back button
inline constexpr const char* speed = "speed";  // F: 1x, 2x, 4x
}  // namespace keyname

}  // namespace hg
