/*
 * Builds the panels that lie over the battle, each as an object tree under the canvas that starts
 * hidden. A builder makes the root, adds the panel's behaviour to it, hangs the widgets below it
 * and returns the root switched off; all but the tip also store handles to their widgets in the
 * behaviour. Buttons name the root as their target, except the replay button. Positions are centre
 * offsets with y growing downwards. Fixed captions carry a Caption component that follows the
 * language; the other labels get no text key here.
 */
#include <string>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "screens/caption.hpp"
#include "screens/panel_confirm_support.hpp"
#include "screens/panel_game_menu.hpp"
#include "screens/panel_game_over.hpp"
#include "screens/panel_tip.hpp"
#include "screens/panel_tutorial.hpp"
#include "screens/replay_save_button.hpp"
#include "screens/screens_layout.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"

namespace hg::screens::layout {

// --- Shared pieces ---------------------------------------------------------------------------

GameObject* shadedPanel(Runtime& rt, GameObject* canvas, const std::string& name) {
    return ui::image(rt, canvas, name, {{0, 0}, ReferenceCanvas::size()}, "", ui::kShade)
        ->gameObject();
}

// The frame is a sibling of the widgets, not their parent. Each dialog sits at 0,0, so offsets
// from the panel's centre are also offsets from the frame's centre.
GameObject* dialog(Runtime& rt, GameObject* panel, const Box& box) {
    return ui::image(rt, panel, "dialog", box, "panel")->gameObject();
}

Button* captionedButton(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
                        const std::string& sprite, const std::string& key, GameObject* target,
                        const std::string& message) {
    // The key goes to the widget and to a Caption on the button's own object. The Caption looks
    // for the first label on or under that object, so it reaches the button's label and sets it
    // again at each showing and language change.
    Button* button = ui::button(rt, parent, name, box, sprite, key, target, message);
    button->gameObject()->addComponent<Caption>(key);
    return button;
}

Text* captionedText(Runtime& rt, GameObject* parent, const std::string& name, const Box& box,
                    const std::string& key, int fontSize, const Color& color) {
    Text* label = ui::text(rt, parent, name, box, key, fontSize, color);
    // Here the Caption sits on the label's own object, which its search also covers.
    label->gameObject()->addComponent<Caption>(key);
    return label;
}

// The button must have a child named "Text", because the child is used without a check. The
// builders below pass buttons fresh from ui::button.
Text* buttonLabel(Button* button) {
    return button->gameObject()->child("Text")->getComponent<Text>();
}

// --- Pause menu ------------------------------------------------------------------------------

GameObject* buildGameMenu(Runtime& rt, GameObject* canvas) {
    GameObject* menu = shadedPanel(rt, canvas, objname::PanelGameMenu);
    auto* panel = menu->addComponent<PanelGameMenu>();
    dialog(rt, menu, {{0, 0}, {420, 520}});
    captionedText(rt, menu, "title", {{0, bandCentre(520)}, {380, 40}}, textkey::menu, 30);
    // Five buttons 60 high stand 70 apart, from y -100 to 180, which leaves gaps of 10. The last
    // one ends at 210, inside the frame's lower edge at 260.
    const Vec2 size{300, 60};
    panel->btnResume =
        ui::button(rt, menu, "btnResume", {{0, -100}, size}, "button_green", "", menu)
            ->gameObject();
    panel->btnRetry =
        ui::button(rt, menu, "btnRetry", {{0, -30}, size}, "button", "", menu)->gameObject();
    panel->btnTitle =
        ui::button(rt, menu, "btnTitle", {{0, 40}, size}, "button", "", menu)->gameObject();
    // The only button of this menu with a Caption of its own; the other four are built without a
    // key.
    panel->btnLevel =
        captionedButton(rt, menu, "btnLevel", {{0, 110}, size}, "button", textkey::btnLevel, menu)
            ->gameObject();
    panel->btnTutor =
        ui::button(rt, menu, "btnTutorial", {{0, 180}, size}, "button", "", menu)->gameObject();
    menu->setActive(false);
    return menu;
}

// --- Result screen ---------------------------------------------------------------------------

namespace {

// One line of the result table. The member pointers say which two handles of the panel receive the
// caption and the number, so one loop can fill them all.
struct ResultRow {
    const char* name;
    Handle<Text> PanelGameOver::*caption;
    Handle<Text> PanelGameOver::*value;
};

// Table order is screen order, from top to bottom. "bonus" must stay last, because the crystal
// icon is placed on the last row. A seventh row would be centred at y 156 and reach down to 176,
// into the buttons that begin at 162.
const ResultRow kResultRows[] = {
    {"totalbuild", &PanelGameOver::txt_totalbuild, &PanelGameOver::txt_totalbuildNum},
    {"timeused", &PanelGameOver::txt_timeused, &PanelGameOver::txt_timeusedNum},
    {"totalkilled", &PanelGameOver::txt_totalkilled, &PanelGameOver::txt_totalkilledNum},
    {"unitscore", &PanelGameOver::txt_unitscore, &PanelGameOver::txt_unitscoreNum},
    {"totalscore", &PanelGameOver::txt_totalscore, &PanelGameOver::txt_totalscoreNum},
    {"bonus", &PanelGameOver::txt_bonus, &PanelGameOver::txt_bonusNum},
};

}  // namespace

GameObject* buildGameOver(Runtime& rt, GameObject* canvas) {
    GameObject* result = shadedPanel(rt, canvas, "PanelGameOver");
    auto* panel = result->addComponent<PanelGameOver>();
    dialog(rt, result, {{0, 0}, {640, 560}});
    panel->txt_title = ui::text(rt, result, "txt_title", {{0, bandCentre(560)}, {560, 44}}, "", 34);
    float y = -120;
    for (const ResultRow& row : kResultRows) {
        // The row name also makes the object names: "bonus" gives "txt_bonus" and "txt_bonusNum".
        // Captions span x -280 to 60 and numbers 90 to 270, aligned to their outer edges.
        panel->*row.caption = ui::text(rt, result, std::string("txt_") + row.name,
                                       {{-110, y}, {340, 40}}, "", 26, ui::kInk, Text::Align::Left);
        panel->*row.value = ui::text(rt, result, std::string("txt_") + row.name + "Num",
                                     {{180, y}, {180, 40}}, "", 28, ui::kInk, Text::Align::Right);
        y += 46;
    }
    // The loop leaves y one step past the last row: six steps of 46 from -120 give 156, so y - 46
    // is 110, the bonus row. At x 70 the icon ends at 86, just before the number column.
    ui::image(rt, result, "bonusIcon", {{70, y - 46}, {32, 32}}, "icon_crystal")->raycastTarget =
        false;
    panel->txt_btnLeft = buttonLabel(
        ui::button(rt, result, "btnleft", {{-150, 196}, {240, 68}}, "button", "", result));
    panel->txt_btnRight = buttonLabel(
        ui::button(rt, result, "btnright", {{150, 196}, {240, 68}}, "button_green", "", result));
    // A small button in the top right corner keeps the battle's replay; it reports to itself,
    // since the panel goes away after a click on any of its own.
    Button* save =
        ui::button(rt, result, "btnSaveReplay", {{226, -236}, {150, 40}}, "button", "", nullptr);
    // The behaviour sits on the button's own object and gets the label, so it can change the
    // caption without the panel.
    auto* saver = save->gameObject()->addComponent<ReplaySaveButton>();
    saver->caption = buttonLabel(save);
    if (saver->caption) saver->caption->fontSize = 18;
    result->setActive(false);
    return result;
}

// --- Super support confirmation --------------------------------------------------------------

// The yes and video buttons take turns in one place, beside no: a hidden button takes no tap,
// so the one shown is the one tapped, and the pair stays centred whichever shows.
GameObject* buildConfirmSupport(Runtime& rt, GameObject* canvas) {
    GameObject* confirm = shadedPanel(rt, canvas, objname::PanelConfirmSupport);
    auto* panel = confirm->addComponent<PanelConfirmSupport>();
    dialog(rt, confirm, {{0, 0}, {640, 400}});
    ui::image(rt, confirm, "icon", {{0, -72}, {56, 56}}, "icon_box")->raycastTarget = false;
    // No texts are given here: the panel's refreshView sets the title, the explanation and the
    // button captions according to whether a box is left.
    panel->txt_title =
        ui::text(rt, confirm, "txt_title", {{0, bandCentre(400)}, {560, 44}}, "", 30);
    panel->txt_context = ui::text(rt, confirm, "txt_context", {{0, -10}, {580, 90}}, "", 24);
    // The object names are part of the contract: refreshView looks up "btnYes" and "btnBuy" as
    // children of the root, and OnClick compares the name of the tapped button. The left button
    // spans x -235 to -15 and the right one 15 to 235.
    panel->txt_btnYes = buttonLabel(
        ui::button(rt, confirm, "btnYes", {{-125, 120}, {220, 64}}, "button_green", "", confirm));
    panel->txt_btnBuy = buttonLabel(
        ui::button(rt, confirm, "btnBuy", {{-125, 120}, {220, 64}}, "button_green", "", confirm));
    panel->txt_btnNo = buttonLabel(
        ui::button(rt, confirm, "btnNo", {{125, 120}, {220, 64}}, "button", "", confirm));
    confirm->setActive(false);
    return confirm;
}

// --- Tutorial --------------------------------------------------------------------------------

GameObject* buildTutorial(Runtime& rt, GameObject* canvas) {
    GameObject* tutorial = shadedPanel(rt, canvas, objname::PanelTutorial);
    auto* panel = tutorial->addComponent<PanelTutorial>();
    dialog(rt, tutorial, {{0, 0}, {800, 440}});
    captionedText(rt, tutorial, "title", {{0, bandCentre(440)}, {600, 40}}, textkey::btnTutorial,
                  30);
    // These three arrays run in parallel: entry i of each belongs to page i. A new page needs an
    // entry in all of them, a handle pair in the panel and a higher loop bound.
    Handle<GameObject>* pages[] = {&panel->tutor0, &panel->tutor1, &panel->tutor2, &panel->tutor3,
                                   &panel->tutor4};
    Handle<Text>* labels[] = {&panel->txt0, &panel->txt1, &panel->txt2, &panel->txt3, &panel->txt4};
    const char* icons[] = {"zombie1", "blademan", "icon_rage", "enemybase", "icon_crystal"};
    for (int i = 0; i < 5; ++i) {
        // All pages share one place, so no more than one should show at a time. The group spans y
        // -140 to 120 and ends exactly where the button row begins.
        GameObject* page =
            ui::group(rt, tutorial, "tutor" + std::to_string(i), {{0, -10}, {760, 260}});
        // The picture covers y -98 to -2 within the page and the text 0 to 120, so they do not
        // overlap.
        ui::image(rt, page, "picture", {{0, -50}, {96, 96}}, icons[i])->raycastTarget = false;
        *labels[i] = ui::text(rt, page, "txt", {{0, 60}, {740, 120}}, "", 24);
        *pages[i] = page;
        page->setActive(false);  // the pages show as the tutorial turns them
    }
    // The turning buttons belong to the root, not to a page, so they stay while the pages change.
    ui::button(rt, tutorial, "btnPrev", {{-260, 150}, {180, 60}}, "button", "", tutorial);
    ui::button(rt, tutorial, "btnPlay", {{0, 150}, {200, 60}}, "button_green", "", tutorial);
    ui::button(rt, tutorial, "btnNext", {{260, 150}, {180, 60}}, "button", "", tutorial);
    tutorial->setActive(false);
    return tutorial;
}

// --- Tip -------------------------------------------------------------------------------------

GameObject* buildTip(Runtime& rt, GameObject* canvas, float y) {
    // Above the dialogs, so a tip never covers a panel's title; framed like them, and two lines
    // high for a notice with its cause. The tip fades the plate's white tint, which leaves the
    // plate's own colours while it shows.
    Image* plate = ui::image(rt, canvas, objname::PanelTip, {{0, y}, {720, 72}}, "plate", kLight);
    plate->raycastTarget = false;  // a passing message never blocks a tap
    // The plate is itself the root, with no shade around it, so the screen behind a tip stays
    // bright.
    GameObject* tip = plate->gameObject();
    tip->addComponent<PanelTip>();
    ui::text(rt, tip, "text", {{0, -2}, {660, 56}}, "", 26);
    tip->setActive(false);
    return tip;
}

}  // namespace hg::screens::layout
