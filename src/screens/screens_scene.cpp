/*
 * Builds the panels of the battle and title scenes and then connects them. The layout builders
 * create each panel under the canvas and return its object; the binding steps then store those
 * objects in the panels' fields and in behaviours found by searching the loaded scenes. Building
 * therefore comes first and binding second, and the searched behaviours must already exist,
 * because a missing one is passed over and its links stay unset.
 */
#include "screens/screens_scene.hpp"

#include "battle/test_generator.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/ui/widgets.hpp"
#include "screens/back_key.hpp"
#include "screens/panel_fade.hpp"
#include "screens/panel_game_menu.hpp"
#include "screens/panel_game_over.hpp"
#include "screens/panel_level.hpp"
#include "screens/panel_level_button.hpp"
#include "screens/panel_main.hpp"
#include "screens/panel_start_menu.hpp"
#include "screens/panel_top_bar.hpp"
#include "screens/panel_upgrade.hpp"
#include "screens/screens_layout.hpp"

namespace hg {
namespace {

// The first behaviour of a class anywhere in the scene being built, active or not: the scene
// is still unborn, so the ordinary look-ups see nothing yet.
template <class T>
T* findInScene(Runtime& rt) {
    T* found = nullptr;
    for (const Scene* scene : rt.loadedScenes()) {
        scene->visit(
            [&](GameObject& o) {
                // Each visited object overwrites the result, so the visit has to stop at the first
                // hit: returning false ends it. Going on would replace the hit with nullptr at the
                // next object without a T.
                found = o.getComponent<T>();
                return found == nullptr;
            },
            false);
        if (found) break;
    }
    return found;
}

// The fade panel opens this grid, and the grid's buttons fade through it.
void bindLevelGrid(GameObject* levelPanel, PanelFade* fade) {
    if (!fade) return;
    fade->LevelPanel = levelPanel;
    // The panel must carry a PanelLevel, which is used unchecked; only its template button may be
    // missing. The fade link is set on that template, the one button the grid has at this point.
    GameObject* templ = levelPanel->getComponent<PanelLevel>()->levelButton.get();
    if (auto* button = templ ? templ->getComponent<PanelLevelButton>() : nullptr)
        button->panelFade = fade->gameObject();
}

// Two kinds of link are made here. The panels in the struct were just built, so their behaviours
// are used without a check, and a builder that stops adding one would crash this function.
// Behaviours found by search belong to the rest of the scene and may be absent, so each is tested
// first.
void bindBattleScene(Runtime& rt, const BattlePanels& panels) {
    auto* fade = findInScene<PanelFade>(rt);
    bindLevelGrid(panels.levelPanel, fade);
    auto* menu = panels.gameMenu->getComponent<PanelGameMenu>();
    menu->PanelTutor = panels.tutorial;
    if (fade) menu->panelFade = fade->gameObject();
    panels.gameOver->getComponent<PanelGameOver>()->panelUpgrade = panels.upgrade;
    panels.upgrade->getComponent<PanelUpgrade>()->panelWatchVideo = panels.watchVideo;
    if (auto* topBar = findInScene<PanelTopBar>(rt)) topBar->panelGameMenu = panels.gameMenu;
    if (auto* battle = findInScene<TestGenerator>(rt)) {
        battle->panelGameOver = panels.gameOver;
        battle->panelTip = panels.tip;
    }
    if (auto* start = findInScene<PanelStartMenu>(rt)) {
        start->panelTutor = panels.tutorial;
        start->panelTip = panels.tip;
    }
}

}  // namespace

// Later panels draw over earlier ones: the offer over the upgrade screen, the tip over all.
BattlePanels buildBattlePanels(Runtime& rt, GameObject* canvas) {
    BattlePanels panels;
    panels.gameMenu = screens::layout::buildGameMenu(rt, canvas);
    panels.tutorial = screens::layout::buildTutorial(rt, canvas);
    panels.gameOver = screens::layout::buildGameOver(rt, canvas);
    panels.upgrade = screens::layout::buildUpgrade(rt, canvas);
    panels.watchVideo = screens::layout::buildWatchVideo(rt, canvas);
    panels.confirmSupport = screens::layout::buildConfirmSupport(rt, canvas);
    panels.levelPanel = screens::layout::buildLevelGrid(rt, canvas);
    // The canvas origin is its centre and y grows downwards: -214 lies 146 units below the top
    // edge of the 720 high canvas.
    panels.tip = screens::layout::buildTip(rt, canvas, -214);
    // Needs every panel pointer it reads to be filled, so it follows all the builders.
    bindBattleScene(rt, panels);
    rt.createObject("BackKey")->addComponent<BackKey>();
    return panels;
}

TitlePanels buildTitlePanels(Runtime& rt, GameObject* canvas) {
    TitlePanels panels;
    panels.main = screens::layout::buildTitleMenu(rt, canvas);
    panels.shop = screens::layout::buildShop(rt, canvas);
    panels.levelPanel = screens::layout::buildLevelGrid(rt, canvas);
    panels.exit = screens::layout::buildExit(rt, canvas);
    // Above the time reward, clear of the title.
    panels.tip = screens::layout::buildTip(rt, canvas, -285);
    panels.main->getComponent<PanelMain>()->panelShop = panels.shop;
    auto* fade = findInScene<PanelFade>(rt);
    bindLevelGrid(panels.levelPanel, fade);
    // The quit confirmation hangs on the fade panel, not on the title menu, so without a fade
    // panel nothing here links to it.
    if (fade) fade->panelExit = panels.exit;
    rt.createObject("BackKey")->addComponent<BackKey>();
    return panels;
}

}  // namespace hg
