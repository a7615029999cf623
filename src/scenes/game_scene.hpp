#pragma once

// Builders of the game's two scenes and of the parts of the battle scene.
namespace hg {

class GameObject;
class PanelTopBar;
class Runtime;

// "Game": the battlefield, the templates, the top bar, the base bars, the deploy bar, the start
// menu and the fade panel.
void buildGameScene(Runtime& rt);
// "MainMenu": the title with its start button and the fade panel.
void buildMainMenuScene(Runtime& rt);

namespace scene {

// The battlefield: camera, background, ground, house, enemy base, strike vehicles, the battle
// controller "GameMain" and the item-drop object.
void buildBattlefield(Runtime& rt);
// Hero templates (tagged "Player") and zombie templates (untagged) under "templates".
void buildUnitTemplates(Runtime& rt);
// The full-screen black fade panel "PanelFade" under `canvas`.
GameObject* buildFadePanel(Runtime& rt, GameObject* canvas);
// The battle's canvases: the heads-up display and the menus above it (the start menu included).
struct BattleCanvases {
    GameObject* hud;
    GameObject* menus;
};
BattleCanvases buildBattleUi(Runtime& rt);
// Hands the lock images of the deploy bar's buttons to the top bar, which hides those the
// current level has opened.
void handLocksToTopBar(PanelTopBar& topBar, GameObject* deployBar);

}  // namespace scene
}  // namespace hg
