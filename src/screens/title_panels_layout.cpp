#include <string>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "screens/caption.hpp"
#include "screens/panel_buy.hpp"
#include "screens/panel_exit.hpp"
#include "screens/panel_level.hpp"
#include "screens/panel_level_button.hpp"
#include "screens/panel_main.hpp"
#include "screens/screens_layout.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg::screens::layout {

// --- Title menu ------------------------------------------------------------------------------

GameObject* buildTitleMenu(Runtime& rt, GameObject* canvas) {
    GameObject* title = ui::group(rt, canvas, "PanelMain", {{0, 0}, ReferenceCanvas::size()});
    auto* panel = title->addComponent<PanelMain>();
    ui::text(rt, title, "title", {{0, -170}, {900, 110}}, "Houseguard", 84);
    panel->btnStart = buttonLabel(
        ui::button(rt, title, "btnStart", {{0, 20}, {320, 84}}, "button_green", "", title));
    // No store exists on this machine: the shop (which could sell nothing), "More games" and
    // "Rate us" would lead nowhere, so they are not shown.
    const float row = 140;
    captionedButton(rt, title, "btnShop", {{-345, row}, {210, 62}}, "button", textkey::itemShop,
                    title)
        ->gameObject()
        ->setActive(false);
    captionedButton(rt, title, "btnGC", {{-115, row}, {210, 62}}, "button", textkey::btnGC, title);
    panel->btnMore =
        buttonLabel(ui::button(rt, title, "btnMore", {{115, row}, {210, 62}}, "button", "", title));
    panel->btnReview = buttonLabel(
        ui::button(rt, title, "btnReview", {{345, row}, {210, 62}}, "button", "", title));
    panel->btnMore->gameObject()->parent()->setActive(false);
    panel->btnReview->gameObject()->parent()->setActive(false);
    captionedButton(rt, title, "btnQuit", {{-550, -310}, {150, 58}}, "button", textkey::btnQuit,
                    title);
    panel->btnLanguage = buttonLabel(
        ui::button(rt, title, "btnLanguage", {{115, row}, {210, 62}}, "button", "", title));
    panel->toggleMusic = ui::toggle(rt, title, objname::ToggleMusic, {{480, 300}, {64, 56}},
                                    "icon_music", title, msgname::OnToggle);
    panel->toggleSFX = ui::toggle(rt, title, objname::ToggleSfx, {{560, 300}, {64, 56}}, "icon_sfx",
                                  title, msgname::OnToggle);
    return title;
}

// --- Shop ------------------------------------------------------------------------------------

// Nothing in the game sells boxes: the buy button is not shown (and the title shows no way to
// the shop).
GameObject* buildShop(Runtime& rt, GameObject* canvas) {
    GameObject* shop = shadedPanel(rt, canvas, "PanelBuy");
    shop->addComponent<PanelBuy>();
    GameObject* bg = ui::image(rt, shop, "bg", {{0, 0}, {600, 380}}, "panel")->gameObject();
    ui::text(rt, bg, "Text_title", {{0, bandCentre(380)}, {560, 40}}, "", 30);
    GameObject* offer = ui::image(rt, bg, "selbg0", {{0, -10}, {540, 130}}, "button")->gameObject();
    ui::image(rt, offer, "icon", {{-220, 0}, {64, 64}}, "icon_box")->raycastTarget = false;
    ui::text(rt, offer, "Text_title", {{-60, -24}, {240, 36}}, "", 26, ui::kInk, Text::Align::Left);
    ui::text(rt, offer, "Text_num", {{-60, 24}, {240, 36}}, "", 24, ui::kInk, Text::Align::Left);
    ui::text(rt, offer, "Text_price", {{120, -24}, {120, 36}}, "", 24);
    Button* buy = ui::button(rt, offer, "btnBuy", {{180, 24}, {140, 50}}, "button_green", "", shop);
    buy->interactable = false;
    buy->gameObject()->setActive(false);  // nothing to buy
    ui::button(rt, bg, "btnOK", {{0, 130}, {200, 60}}, "button", "", shop, msgname::OnOKClick);
    shop->setActive(false);
    return shop;
}

// --- Quit confirmation -----------------------------------------------------------------------

// Below the title and over the row of title buttons, so that its edge crosses no caption: the
// question in the title band, the house in the body, the answers under it.
GameObject* buildExit(Runtime& rt, GameObject* canvas) {
    GameObject* exitPanel = shadedPanel(rt, canvas, "PanelExit");
    exitPanel->addComponent<PanelExit>();
    const Box plate{{0, 60}, {560, 320}};
    dialog(rt, exitPanel, plate);
    const float band = plate.position.y + bandCentre(plate.size.y);
    captionedText(rt, exitPanel, "question", {{0, band}, {500, 44}}, textkey::quitAsk, 30);
    ui::image(rt, exitPanel, "house", {{0, 40}, {96, 96}}, "house")->raycastTarget = false;
    captionedButton(rt, exitPanel, "btnYes", {{-125, 155}, {210, 62}}, "button", textkey::btnYes,
                    exitPanel);
    captionedButton(rt, exitPanel, "btnNo", {{125, 155}, {210, 62}}, "button_green", textkey::btnNo,
                    exitPanel);
    exitPanel->setActive(false);
    return exitPanel;
}

// --- Level grid ------------------------------------------------------------------------------

// Eleven buttons to a row, numbered 0 to 59; the tip line "TipsLevel" below them, and the close
// button beside it.
GameObject* buildLevelGrid(Runtime& rt, GameObject* canvas) {
    GameObject* grid = shadedPanel(rt, canvas, objname::LevelPanel);
    dialog(rt, grid, {{0, 0}, {1160, 680}});
    captionedText(rt, grid, "title", {{0, bandCentre(680)}, {600, 44}}, textkey::btnLevel, 32);
    ui::text(rt, grid, objname::TipsLevel, {{0, 266}, {600, 40}}, " ", 28,
             Color{0.75f, 0.1f, 0.1f, 1});
    captionedButton(rt, grid, "btnClose", {{390, 262}, {190, 56}}, "button", textkey::btnClose,
                    grid);
    auto* levels = grid->addComponent<PanelLevel>();
    levels->columns = 11;
    levels->cellSize = {96, 72};
    levels->firstCell = {-480, -150};
    GameObject* templ =
        ui::button(rt, grid, "levelButton", {{0, 0}, {84, 60}}, "button", "0", nullptr)
            ->gameObject();
    // A locked level shows a lock instead of its number, a won one a mark in its corner.
    ui::image(rt, templ, objname::levelLock, {{0, -2}, {34, 34}}, "lock")->raycastTarget = false;
    ui::image(rt, templ, objname::levelWon, {{34, -24}, {26, 26}}, "icon_check")->raycastTarget =
        false;
    templ->child(objname::levelLock)->setActive(false);
    templ->child(objname::levelWon)->setActive(false);
    templ->addComponent<PanelLevelButton>();
    templ->setActive(false);
    levels->levelButton = templ;
    grid->setActive(false);
    return grid;
}

}  // namespace hg::screens::layout
