/*
 * Lays out the hero upgrade screen, with its first-time tip, and the free-crystals offer. Each
 * public builder makes a shaded panel, adds the behaviour that runs it, fills in the children, and
 * hands the labels that the behaviour fills to its handles. Buttons name the panel object as their
 * target, so taps arrive there as messages. Children created later draw over earlier ones, which
 * makes the order of the calls matter. Both panels are returned inactive.
 */
#include <string>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "screens/caption.hpp"
#include "screens/panel_upgrade.hpp"
#include "screens/panel_upgrade_tip.hpp"
#include "screens/panel_watch_video.hpp"
#include "screens/screens_layout.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg::screens::layout {
namespace {

// One star per level above 0, crystal1..crystal6: level L lights L stars, level 0 none (there
// is no crystal0, and a light that does not exist is skipped).
constexpr int kTopLevel = 6;
constexpr float kLightStep = 56.0f;
// Runs parallel to PanelUpgrade::pageNames(): entry i is the portrait on page i. The page loop
// counts to 5, so a new hero needs an entry in both lists and a higher count.
const char* const kPortraits[] = {"blademan", "pistolman", "bombman", "gunman", "sawman"};

// The hero pages on the left, stacked; only the shown hero's is active.
void buildPages(Runtime& rt, GameObject* upgrade) {
    // Created before the pages so that it lies behind them, and shared by all five, since they
    // occupy the same place.
    ui::image(rt, upgrade, "pageFrame", {{-300, -10}, {240, 280}}, "",
              Color{0.89f, 0.82f, 0.66f, 1})
        ->raycastTarget = false;
    for (int i = 0; i < 5; ++i) {
        GameObject* page =
            ui::group(rt, upgrade, PanelUpgrade::pageNames()[i], {{-300, -10}, {240, 280}});
        ui::image(rt, page, "portrait", {{0, 0}, {150, 200}}, kPortraits[i])->raycastTarget = false;
        // Page 0 starts as the visible one; the other four wait inactive.
        page->setActive(i == 0);
    }
    ui::button(rt, upgrade, "btnPageLeft", {{-460, -10}, {64, 64}}, "button", "<", upgrade,
               msgname::pageLeft);
    ui::button(rt, upgrade, "btnPageRight", {{-140, -10}, {64, 64}}, "button", ">", upgrade,
               msgname::pageRight);
}

// One stat row "selN": its name, the dim slots, the lights over them and the plus button.
void buildRow(Runtime& rt, GameObject* upgrade, int row) {
    // The rows are 110 apart and 90 high, which leaves gaps of 20: the centres are -120, -10 and
    // 100, and the last row ends at 145, above the bottom buttons, which begin at 198.
    const float y = -120.0f + 110.0f * static_cast<float>(row);
    GameObject* sel = ui::group(rt, upgrade, "sel" + std::to_string(row), {{190, y}, {560, 90}});
    ui::text(rt, sel, "lb_type", {{0, -30}, {540, 30}}, "", 24, ui::kInk, Text::Align::Left);
    GameObject* slots = ui::group(rt, sel, "slots", {{0, 14}, {560, 48}});
    // Lies exactly over the slots and is created after them, so a lit star covers its dim one, and
    // turning the light off lets the dim star show again.
    GameObject* lights = ui::group(rt, sel, "lights", {{0, 14}, {560, 48}});
    for (int k = 1; k <= kTopLevel; ++k) {
        // Star 1 is centred at -194 and star 6 at 86. With a width of 44 the last one ends at 108,
        // clear of the plus button, whose left edge is at 198.
        const Vec2 at{-250.0f + kLightStep * static_cast<float>(k), 0};
        ui::image(rt, slots, "slot" + std::to_string(k), {at, {44, 44}}, "star_off")
            ->raycastTarget = false;
        ui::image(rt, lights, "crystal" + std::to_string(k), {at, {44, 44}}, "star_on")
            ->raycastTarget = false;
    }
    // The three plus buttons share one name, target and message; only the parent, sel0 to sel2,
    // tells them apart.
    ui::button(rt, sel, "btnPlus", {{230, 14}, {64, 56}}, "button_green", "+", upgrade,
               msgname::OnPlusClick);
}

// Shown the first time the screen opens, over it.
void buildUpgradeTip(Runtime& rt, GameObject* upgrade) {
    // Covers the whole canvas, and nothing here deactivates it: it is switched on with the upgrade
    // screen unless its behaviour hides it.
    GameObject* tip = ui::group(rt, upgrade, "PanelUpGradeTip", {{0, 0}, {1280, 720}});
    auto* behaviour = tip->addComponent<PanelUpGradeTip>();
    ui::image(rt, tip, "shade", {{0, 0}, {1280, 720}}, "", ui::kShade);
    dialog(rt, tip, {{0, 0}, {640, 320}});
    captionedText(rt, tip, "title", {{0, bandCentre(320)}, {560, 40}}, textkey::upgradeHero, 28);
    behaviour->myTxt = ui::text(rt, tip, "myTxt", {{0, -4}, {580, 130}}, "", 24);
    captionedButton(rt, tip, "btnClose", {{0, 100}, {200, 60}}, "button_green", textkey::btnOK, tip,
                    msgname::Close);
}

}  // namespace

GameObject* buildUpgrade(Runtime& rt, GameObject* canvas) {
    GameObject* upgrade = shadedPanel(rt, canvas, objname::PanelUpgrade);
    auto* panel = upgrade->addComponent<PanelUpgrade>();
    dialog(rt, upgrade, {{0, 0}, {1080, 620}});
    panel->txtHeroName =
        ui::text(rt, upgrade, "heroName", {{0, bandCentre(620)}, {560, 48}}, "", 34);
    GameObject* coinTab = ui::group(rt, upgrade, "coinTab", {{400, bandCentre(620)}, {180, 48}});
    ui::text(rt, coinTab, "txtCoin", {{24, 0}, {130, 40}}, "x 0", 28, ui::kInk, Text::Align::Left);
    ui::image(rt, coinTab, "icon", {{-60, 0}, {40, 40}}, "icon_crystal")->raycastTarget = false;
    buildPages(rt, upgrade);
    for (int row = 0; row < 3; ++row) buildRow(rt, upgrade, row);
    const float y = 230;
    // The four buttons span -480 to -270, -240 to -10, 10 to 240 and 260 to 490, inside the
    // plate's 540 to either side. A wider button or a fifth one means moving the rest.
    captionedButton(rt, upgrade, "btnClose", {{-375, y}, {210, 64}}, "button", textkey::btnOK,
                    upgrade, msgname::OnOKClick);
    panel->btnTitle = buttonLabel(ui::button(rt, upgrade, "btnTitle", {{-125, y}, {230, 64}},
                                             "button", "", upgrade, msgname::OnTitle));
    panel->btnFreeExp = buttonLabel(ui::button(rt, upgrade, "btnFreeExp", {{125, y}, {230, 64}},
                                               "button", "", upgrade, msgname::OnExpClick));
    panel->btnOK = buttonLabel(ui::button(rt, upgrade, "btnContinue", {{375, y}, {230, 64}},
                                          "button_green", "", upgrade, msgname::OnNextClick));
    // Built last, so that its shade and plate lie over everything else on the screen.
    buildUpgradeTip(rt, upgrade);
    upgrade->setActive(false);
    return upgrade;
}

GameObject* buildWatchVideo(Runtime& rt, GameObject* canvas) {
    GameObject* offer = shadedPanel(rt, canvas, "PanelWatchVideo");
    auto* panel = offer->addComponent<PanelWatchVideo>();
    dialog(rt, offer, {{0, 0}, {620, 360}});
    ui::image(rt, offer, "icon", {{0, bandCentre(360)}, {48, 48}}, "icon_crystal")->raycastTarget =
        false;
    // The offer (title, yes, no) and the notice (notCachedTitle, OK) take turns in one place.
    panel->title = ui::text(rt, offer, "title", {{0, -10}, {580, 90}}, "", 26);
    panel->notCachedTitle = ui::text(rt, offer, "notCachedTitle", {{0, -10}, {580, 90}}, "", 24);
    // Yes spans -195 to -25 and No 25 to 195, while OK spans -85 to 85 and overlaps both. The two
    // groups must therefore never be visible together.
    panel->btnYes = buttonLabel(
        ui::button(rt, offer, "btnYes", {{-110, 120}, {170, 60}}, "button_green", "", offer));
    panel->btnNo =
        buttonLabel(ui::button(rt, offer, "btnNo", {{110, 120}, {170, 60}}, "button", "", offer));
    panel->btnOK =
        buttonLabel(ui::button(rt, offer, "btnOK", {{0, 120}, {170, 60}}, "button", "", offer));
    offer->setActive(false);
    return offer;
}

}  // namespace hg::screens::layout
