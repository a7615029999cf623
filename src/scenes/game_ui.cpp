#include <string>

#include "battle/enemy_base_marker.hpp"
#include "battle/enemy_hp_bar.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "scenes/game_scene.hpp"
#include "screens/caption.hpp"
#include "screens/panel_start_menu.hpp"
#include "screens/panel_top_bar.hpp"
#include "screens/screens_layout.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"
#include "support/support_scene.hpp"
#include "ui/ui_kit.hpp"

namespace hg::scene {
namespace {

using ui::Box;

constexpr float kTopBarHeight = 72.0f;
const Color kHouseGreen{0.35f, 0.78f, 0.35f, 1};
const Color kEnemyRed{0.86f, 0.25f, 0.22f, 1};

// One resource on the top bar: an icon and its label.
void resource(Runtime& rt, GameObject* bar, const std::string& label, const std::string& icon,
              float x, const std::string& initial) {
    ui::image(rt, bar, label + "Icon", {{x, 0}, {36, 36}}, icon)->raycastTarget = false;
    ui::text(rt, bar, label, {{x + 68, 0}, {96, 40}}, initial, 26, ui::kInk, Text::Align::Left);
}

void moveTo(GameObject* object, const Box& box) {
    auto* rect = object ? object->getComponent<UiRect>() : nullptr;
    if (!rect) return;
    rect->position = box.position;
    rect->size = box.size;
}

// The speed switch: its icon on the left, lit while the switch is on (above 1×), and on the
// right the speed chosen, which the top bar writes.
void buildSpeedSwitch(Runtime& rt, GameObject* bar, GameObject* panel) {
    Toggle* speed = ui::toggle(rt, bar, objname::ToggleSpeed, {{300, 0}, {64, 52}}, "icon_speed",
                               panel, msgname::upSpeed);
    GameObject* object = speed->gameObject();
    const Box icon{{-13, 0}, {30, 30}};
    moveTo(object->child("Background"), icon);
    GameObject* lit = object->child("Checkmark");
    moveTo(lit, icon);
    if (Image* image = lit ? lit->getComponent<Image>() : nullptr) {
        image->sprite = "icon_speed_on";
        image->color = ui::kWhite;
    }
    ui::text(rt, object, "TextSpeed", {{15, 0}, {32, 36}}, "1×", 20);
}

GameObject* buildTopBar(Runtime& rt, GameObject* hud) {
    const float y = -ReferenceCanvas::height * 0.5f + kTopBarHeight * 0.5f;
    GameObject* panel =
        ui::group(rt, hud, objname::PanelTopBar, {{0, y}, {ReferenceCanvas::width, kTopBarHeight}});
    panel->addComponent<PanelTopBar>();
    // Opaque and framed like the dialogs: nothing of the field shows through the bar.
    GameObject* bar =
        ui::image(rt, panel, objname::mainbg, {{0, 0}, {1272, 68}}, "topbar")->gameObject();
    resource(rt, bar, objname::TextCoin, "icon_coin", -590, "200");
    resource(rt, bar, objname::TextPeople, "icon_people", -430, "0/5");
    resource(rt, bar, objname::TextRage, "icon_rage", -270, "0");
    resource(rt, bar, objname::TextTime, "icon_time", -110, "00:00");
    buildSpeedSwitch(rt, bar, panel);
    ui::toggle(rt, bar, objname::ToggleMusic, {{376, 0}, {64, 52}}, "icon_music", panel,
               msgname::OnToggleMusic);
    ui::toggle(rt, bar, objname::ToggleSfx, {{452, 0}, {64, 52}}, "icon_sfx", panel,
               msgname::OnToggleMusic);
    ui::button(rt, bar, objname::btnGameMenu, {{560, 0}, {128, 52}}, "button", "Menu", panel,
               msgname::OnClickMainMenu);
    return panel;
}

// The two base bars under the top bar: the house on the left, the enemy base on the right, each
// caption on the outer side of its bar, close to it and on one line.
void buildBaseBars(Runtime& rt, GameObject* hud) {
    const float y = -ReferenceCanvas::height * 0.5f + kTopBarHeight + 30;
    GameObject* house = ui::group(rt, hud, objname::househp, {{-430, y}, {380, 48}});
    ui::text(rt, house, "Text", {{-125, 0}, {130, 32}}, "Base", 22, ui::kInk, Text::Align::Right);
    ui::bar(rt, house, objname::househppbr, {{70, 0}, {240, 28}}, kHouseGreen);

    GameObject* enemy = ui::group(rt, hud, "enemybar", {{430, y}, {380, 48}});
    Text* caption = ui::text(rt, enemy, "txtenemy", {{125, 0}, {130, 32}}, "enemy", 22, ui::kInk,
                             Text::Align::Left);
    Image* fill = ui::bar(rt, enemy, objname::enemyhppbr, {{-70, 0}, {240, 28}}, kEnemyRed);
    auto* hpBar = fill->gameObject()->addComponent<EnemyHpBar>();
    hpBar->txtenemy = caption;
}

// The start menu's dialog: the game's name in the title band, four buttons under it; after
// "start" the question fills the body above yes and no, which take the last button's row.
void buildStartMenu(Runtime& rt, GameObject* menus, GameObject* fade) {
    GameObject* menu =
        ui::image(rt, menus, "PanelStartMenu", {{0, 0}, ReferenceCanvas::size()}, "", ui::kShade)
            ->gameObject();
    auto* panel = menu->addComponent<PanelStartMenu>();
    const Vec2 size{480, 470};
    GameObject* dialog = ui::image(rt, menu, "dialog", {{0, 20}, size}, "panel")->gameObject();
    ui::text(rt, dialog, "title", {{0, screens::layout::bandCentre(size.y)}, {440, 44}},
             "Houseguard", 34);
    const Vec2 button{280, 64};
    panel->btnStart =
        ui::button(rt, dialog, "btnStart", {{0, -80}, button}, "button_green", "Start", menu)
            ->gameObject();
    panel->btnCon =
        ui::button(rt, dialog, "btnContinue", {{0, 0}, button}, "button", "Continue", menu)
            ->gameObject();
    panel->btnChooseLevel =
        ui::button(rt, dialog, "btnChooseLevel", {{0, 80}, button}, "button", "Levels", menu)
            ->gameObject();
    panel->btnChooseLevel->addComponent<Caption>(
        textkey::btnLevel);  // the same caption as the pause menu's
    panel->btnTitleScreen =
        ui::button(rt, dialog, "btnTitleScreen", {{0, 160}, button}, "button", "Title Screen", menu)
            ->gameObject();
    Text* question = ui::text(rt, dialog, "gameText", {{0, -2}, {420, 200}}, "", 28);
    panel->gameText = question;
    panel->btnYes =
        ui::button(rt, dialog, "btnYes", {{-105, 160}, {190, 64}}, "button_green", "Yes", menu)
            ->gameObject();
    panel->btnNo = ui::button(rt, dialog, "btnNo", {{105, 160}, {190, 64}}, "button", "No", menu)
                       ->gameObject();
    // The question and its answers show only after "start".
    question->gameObject()->setActive(false);
    panel->btnYes->setActive(false);
    panel->btnNo->setActive(false);
    panel->panelFade = fade;
}

}  // namespace

void handLocksToTopBar(PanelTopBar& topBar, GameObject* deployBar) {
    struct Lock {
        Handle<GameObject>* field;
        const char* slot;  // the deploy button that holds it
        const char* name;
    };
    const Lock locks[] = {
        {&topBar.lock1, objname::h3, objname::lock1},
        {&topBar.lock2, objname::h4, objname::lock2},
        {&topBar.lock3, objname::h5, objname::lock3},
        {&topBar.lock4, objname::s1, objname::lock4},
        {&topBar.lock5, objname::s2, objname::lock5},
        {&topBar.lock6, objname::s3, objname::lock6},
        {&topBar.locksupport, objname::superBox, objname::locksupport},
    };
    for (const Lock& lock : locks) {
        if (GameObject* slot = deployBar->child(lock.slot)) *lock.field = slot->child(lock.name);
    }
}

BattleCanvases buildBattleUi(Runtime& rt) {
    GameObject* hud = ui::canvas(rt, "BattleCanvas", 0);
    GameObject* topBar = buildTopBar(rt, hud);
    buildBaseBars(rt, hud);
    handLocksToTopBar(*topBar->getComponent<PanelTopBar>(), buildDeployButtons(rt, hud));
    addEnemyBaseMarker(rt, hud);
    GameObject* menus = ui::canvas(rt, "MenuCanvas", 10);
    GameObject* fadeCanvas = ui::canvas(rt, "FadeCanvas", 100);
    GameObject* fade = buildFadePanel(rt, fadeCanvas);
    buildStartMenu(rt, menus, fade);
    return {hud, menus};
}

}  // namespace hg::scene
