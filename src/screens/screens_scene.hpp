#pragma once

// The screens' part of the two scenes: every panel and menu laid out on the 1280 x 720
// canvas, with the scene settings that bind them to each other and to the scene's fade panel,
// top bar, start menu and battle controller.
namespace hg {

class GameObject;
class Runtime;

// The battle scene's panels, all inactive until something opens them.
struct BattlePanels {
    GameObject* gameMenu = nullptr;        // "PanelGameMenu", the pause menu
    GameObject* gameOver = nullptr;        // "PanelGameOver", the result screen
    GameObject* upgrade = nullptr;         // "PanelUpgrade" (with "PanelUpGradeTip")
    GameObject* watchVideo = nullptr;      // "PanelWatchVideo", the free-experience offer
    GameObject* confirmSupport = nullptr;  // "PanelConfirmSupport", opened by "superBox"
    GameObject* tutorial = nullptr;        // "PanelTutorial"
    GameObject* levelPanel = nullptr;      // "LevelPanel" with "TipsLevel"
    GameObject* tip = nullptr;             // "PanelTip"
};

// The title scene's panels.
struct TitlePanels {
    GameObject* main = nullptr;        // "PanelMain", the title menu
    GameObject* shop = nullptr;        // "PanelBuy"
    GameObject* exit = nullptr;        // "PanelExit", the quit confirmation
    GameObject* levelPanel = nullptr;  // "LevelPanel" with "TipsLevel"
    GameObject* tip = nullptr;         // "PanelTip", for notices such as a failed save
};

// Builds the battle panels under `canvas` and binds them to what the scene already holds: the
// fade panel's level grid, the top bar's pause menu, the battle controller's result panel and
// tip, the start menu's tutorial and tip; and the scene's back key. Call it after the
// battlefield, the top bar, the start menu and the fade panel exist.
BattlePanels buildBattlePanels(Runtime& rt, GameObject* canvas);

// Builds the title menu, the shop, the quit confirmation, the level grid and the tip under
// `canvas`, and
// binds the fade panel's level grid and exit panel; and the scene's back key. Call it after the
// fade panel exists.
TitlePanels buildTitlePanels(Runtime& rt, GameObject* canvas);

}  // namespace hg
