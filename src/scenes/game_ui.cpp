#include <string>

#include "battle/enemy_hp_bar.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/panel_start_menu.hpp"
#include "screens/panel_top_bar.hpp"

namespace hg::scene {
namespace {

using ui::Box;

constexpr float kTopBarHeight = 72.0f;
constexpr float kDeployBarHeight = 112.0f;
const Color kHouseGreen{0.35f, 0.78f, 0.35f, 1};
const Color kEnemyRed{0.86f, 0.25f, 0.22f, 1};
const Color kLockShade{0.1f, 0.1f, 0.12f, 0.6f};
const Color kSoil{0.29f, 0.19f, 0.11f, 1};  // the deploy bar reads as the earth under the field

// One resource on the top bar: an icon and its label.
void resource(Runtime& rt, GameObject* bar, const std::string& label, const std::string& icon,
              float x, const std::string& initial) {
    ui::image(rt, bar, label + "Icon", {{x, 0}, {36, 36}}, icon)->raycastTarget = false;
    ui::text(rt, bar, label, {{x + 68, 0}, {96, 40}}, initial, 26, ui::kInk, Text::Align::Left);
}

GameObject* buildTopBar(Runtime& rt, GameObject* hud) {
    const float y = -ReferenceCanvas::height * 0.5f + kTopBarHeight * 0.5f;
    GameObject* panel = ui::group(rt, hud, "PanelTopBar", {{0, y}, {ReferenceCanvas::width, kTopBarHeight}});
    panel->addComponent<PanelTopBar>();
    GameObject* bar = ui::image(rt, panel, "mainbg", {{0, 0}, {1264, 64}}, "", ui::kPaper)->gameObject();
    resource(rt, bar, "TextCoin", "icon_coin", -590, "200");
    resource(rt, bar, "TextPeople", "icon_people", -430, "0/5");
    resource(rt, bar, "TextRage", "icon_rage", -270, "0");
    resource(rt, bar, "TextTime", "icon_time", -110, "00:00");
    ui::toggle(rt, bar, "ToggleSpeed", {{300, 0}, {64, 52}}, "icon_speed", panel, "upSpeed");
    ui::toggle(rt, bar, "ToggleMusic", {{376, 0}, {64, 52}}, "icon_music", panel, "OnToggleMusic");
    ui::toggle(rt, bar, "ToggleSfx", {{452, 0}, {64, 52}}, "icon_sfx", panel, "OnToggleMusic");
    ui::button(rt, bar, "btnGameMenu", {{560, 0}, {128, 52}}, "button", "Menu", panel, "OnClickMainMenu");
    return panel;
}

// The two base bars under the top bar: the house on the left, the enemy base on the right.
void buildBaseBars(Runtime& rt, GameObject* hud) {
    const float y = -ReferenceCanvas::height * 0.5f + kTopBarHeight + 30;
    GameObject* house = ui::group(rt, hud, "househp", {{-440, y}, {360, 48}});
    ui::text(rt, house, "Text", {{-130, 0}, {100, 32}}, "Base", 22);
    ui::bar(rt, house, "househppbr", {{50, 0}, {240, 28}}, kHouseGreen);

    GameObject* enemy = ui::group(rt, hud, "enemybar", {{440, y}, {360, 48}});
    Text* caption = ui::text(rt, enemy, "txtenemy", {{130, 0}, {100, 32}}, "enemy", 22);
    Image* fill = ui::bar(rt, enemy, "enemyhppbr", {{-50, 0}, {240, 28}}, kEnemyRed);
    auto* hpBar = fill->gameObject()->addComponent<EnemyHpBar>();
    hpBar->txtenemy = caption;
}

// One deploy slot: frame, portrait, price, cool-down mask and, when given, a lock on top.
GameObject* deploySlot(Runtime& rt, GameObject* bar, const std::string& name, float x,
                       const std::string& portrait, const std::string& price, const std::string& lock) {
    GameObject* slot = ui::image(rt, bar, name, {{x, 0}, {104, 96}}, "button")->gameObject();
    ui::image(rt, slot, "icon", {{0, -14}, {42, 50}}, portrait)->raycastTarget = false;
    ui::text(rt, slot, "price", {{0, 24}, {96, 22}}, price, 19);
    Image* mask = ui::image(rt, slot, "iconmask", {{0, 0}, {104, 96}}, "", ui::kShade);
    mask->fillMethod = Image::FillMethod::Radial360;
    mask->fillAmount = 0;
    mask->raycastTarget = false;
    if (!lock.empty()) {
        GameObject* cover = ui::image(rt, slot, lock, {{0, 0}, {104, 96}}, "", kLockShade)->gameObject();
        ui::image(rt, cover, "lockIcon", {{0, 0}, {40, 40}}, "lock")->raycastTarget = false;
    }
    return slot;
}

void bindLock(Handle<GameObject>& field, GameObject* slot, const std::string& lock) {
    field = slot->child(lock);
}

void buildDeployBar(Runtime& rt, GameObject* hud, PanelTopBar& topBar) {
    const float y = ReferenceCanvas::height * 0.5f - kDeployBarHeight * 0.5f;
    GameObject* bar = ui::image(rt, hud, "deployBar", {{0, y}, {ReferenceCanvas::width, kDeployBarHeight}}, "",
                                kSoil)->gameObject();
    deploySlot(rt, bar, "h1", -560, "blademan", "20", "");
    deploySlot(rt, bar, "h2", -445, "pistolman", "40", "");
    bindLock(topBar.lock1, deploySlot(rt, bar, "h3", -330, "bombman", "100", "lock1"), "lock1");
    bindLock(topBar.lock2, deploySlot(rt, bar, "h4", -215, "gunman", "80", "lock2"), "lock2");
    bindLock(topBar.lock3, deploySlot(rt, bar, "h5", -100, "sawman", "200", "lock3"), "lock3");
    bindLock(topBar.lock4, deploySlot(rt, bar, "s1", 100, "icon_people", "1500", "lock4"), "lock4");
    bindLock(topBar.lock5, deploySlot(rt, bar, "s2", 215, "tank", "2000", "lock5"), "lock5");
    bindLock(topBar.lock6, deploySlot(rt, bar, "s3", 330, "plane", "1000", "lock6"), "lock6");
    // The box count is the first label inside "superBox"; the top bar writes it.
    GameObject* box = ui::image(rt, bar, "superBox", {{540, 0}, {120, 96}}, "button_green")->gameObject();
    ui::image(rt, box, "icon", {{0, -14}, {44, 44}}, "icon_box")->raycastTarget = false;
    ui::text(rt, box, "count", {{0, 24}, {100, 22}}, "x2", 20);
    Image* mask = ui::image(rt, box, "iconmask", {{0, 0}, {120, 96}}, "", ui::kShade);
    mask->fillMethod = Image::FillMethod::Radial360;
    mask->fillAmount = 0;
    mask->raycastTarget = false;
    GameObject* lock = ui::image(rt, box, "locksupport", {{0, 0}, {120, 96}}, "", kLockShade)->gameObject();
    ui::image(rt, lock, "lockIcon", {{0, 0}, {40, 40}}, "lock")->raycastTarget = false;
    topBar.locksupport = lock;
}

void buildStartMenu(Runtime& rt, GameObject* menus, GameObject* fade) {
    GameObject* menu = ui::image(rt, menus, "PanelStartMenu", {{0, 0}, ReferenceCanvas::size()}, "",
                                 ui::kShade)->gameObject();
    auto* panel = menu->addComponent<PanelStartMenu>();
    GameObject* dialog = ui::image(rt, menu, "dialog", {{0, 20}, {480, 400}}, "panel")->gameObject();
    ui::text(rt, dialog, "title", {{0, -170}, {440, 44}}, "Houseguard", 34, ui::kWhite);
    panel->btnStart = ui::button(rt, dialog, "btnStart", {{0, -80}, {280, 64}}, "button_green", "Start", menu)->gameObject();
    panel->btnCon = ui::button(rt, dialog, "btnContinue", {{0, 0}, {280, 64}}, "button", "Continue", menu)->gameObject();
    panel->btnChooseLevel = ui::button(rt, dialog, "btnChooseLevel", {{0, 80}, {280, 64}}, "button", "Levels", menu)->gameObject();
    Text* question = ui::text(rt, dialog, "gameText", {{0, -70}, {420, 90}}, "", 26);
    panel->gameText = question;
    panel->btnYes = ui::button(rt, dialog, "btnYes", {{-100, 60}, {160, 60}}, "button_green", "Yes", menu)->gameObject();
    panel->btnNo = ui::button(rt, dialog, "btnNo", {{100, 60}, {160, 60}}, "button", "No", menu)->gameObject();
    // The question and its answers show only after "start".
    question->gameObject()->setActive(false);
    panel->btnYes->setActive(false);
    panel->btnNo->setActive(false);
    panel->panelFade = fade;
}

}  // namespace

BattleCanvases buildBattleUi(Runtime& rt) {
    GameObject* hud = ui::canvas(rt, "BattleCanvas", 0);
    auto* topBar = buildTopBar(rt, hud)->getComponent<PanelTopBar>();
    buildBaseBars(rt, hud);
    buildDeployBar(rt, hud, *topBar);
    GameObject* menus = ui::canvas(rt, "MenuCanvas", 10);
    GameObject* fadeCanvas = ui::canvas(rt, "FadeCanvas", 100);
    GameObject* fade = buildFadePanel(rt, fadeCanvas);
    buildStartMenu(rt, menus, fade);
    return {hud, menus};
}

}  // namespace hg::scene
