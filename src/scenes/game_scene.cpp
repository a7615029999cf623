#include "scenes/game_scene.hpp"

#include "audio/music_object.hpp"
#include "battle/test_generator.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "scenes/world_layout.hpp"
#include "screens/panel_fade.hpp"
#include "screens/screens_scene.hpp"
#include "screens/tip_button.hpp"
#include "services/time_reward_view.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"
#include "support/support_scene.hpp"
#include "ui/ui_kit.hpp"
#include "units/unit_templates.hpp"

namespace hg {

namespace scene {

GameObject* buildFadePanel(Runtime& rt, GameObject* canvas) {
    Image* black = ui::image(rt, canvas, objname::PanelFade, {{0, 0}, ReferenceCanvas::size()}, "",
                             Color{0, 0, 0, 0});
    black->gameObject()->addComponent<PanelFade>();
    return black->gameObject();
}

}  // namespace scene

namespace {

// The time reward's box looks like a gift: a tap says what it stands for.
void explainTheTimeReward(GameObject* reward) {
    TipButton::addTo(reward ? reward->child("iconBox") : nullptr, textkey::boxTimeTip);
}

}  // namespace

void buildGameScene(Runtime& rt) {
    // First: the game service looks for "music" once, when the first behaviour asks for it.
    addLocalizationObject(rt);
    addMusicObject(rt);
    scene::buildBattlefield(rt);
    scene::buildUnitTemplates(rt);
    equipUnitTemplates(rt);  // unit behaviours, colliders, animators, effect and item templates
    buildSupportObjects(rt,
                        nullptr);  // the bomber, the tank and the gust, after the unit templates
    scene::BattleCanvases canvases = scene::buildBattleUi(rt);
    BattlePanels panels = buildBattlePanels(rt, canvases.menus);
    assignDeployPanels(rt, panels.tip, panels.confirmSupport);
    explainTheTimeReward(addOfflineTimeReward(rt, canvases.hud, {0, -258}));  // between the bars
}

void buildMainMenuScene(Runtime& rt) {
    addLocalizationObject(rt);
    addMusicObject(rt);
    GameObject* camera = rt.createObject("Main Camera");
    camera->transform.setLocalPosition(Vec3{0, 0, 10});
    camera->addComponent<Camera>()->orthographicSize = layout::kCameraSize;
    GameObject* bg = rt.createObject(objname::bg);
    auto* backdrop = bg->addComponent<SpriteRenderer>();
    backdrop->sprite = "background";
    backdrop->size = {17.78f, 10.0f};  // fills the 16:9 view
    backdrop->sortingLayer = -10;
    // The controller picks the title music when it starts in this scene.
    rt.createObject(objname::GameMain)->addComponent<TestGenerator>();

    GameObject* canvas = ui::canvas(rt, "TitleCanvas", 0);
    GameObject* fadeCanvas = ui::canvas(rt, "FadeCanvas", 100);
    scene::buildFadePanel(rt, fadeCanvas);
    // The time reward goes in first so the level grid and the dialogs draw over it.
    explainTheTimeReward(addOfflineTimeReward(rt, canvas, {500, -320}));
    buildTitlePanels(rt, canvas);
}

}  // namespace hg
