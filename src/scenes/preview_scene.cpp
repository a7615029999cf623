/*
 * Assembles a scene from one table, kStands, whose rows drive both the sprites in the world and
 * the buttons on the canvas. buildPreviewScene first sets up localization and the backdrop, then
 * creates the EffectPreview object, fills its effects list with one entry per stand, and lastly
 * builds the captions, whose buttons need that object as their target. Row order matters
 * throughout: the same index gives a stand its place, its digit key, its button name and the
 * number on its badge.
 */
#include "scenes/preview_scene.hpp"

#include <string>

#include "platform/anim/animator.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "screens/caption.hpp"
#include "screens/effect_preview.hpp"
#include "state/localization.hpp"
#include "state/text_keys.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {

constexpr float kCameraSize = 3.5f;  // closer than the battle: the effects are the subject
const Vec3 kCamera{0, 2.0f, 10.0f};
constexpr float kStandSpacing = 2.0f;  // world units between the six stands
// Converts world units to canvas units: the view is 7 world units high and 720 canvas units cover
// it, so one world unit is about 102.9. It follows kCameraSize, which keeps the buttons under
// their stands when the zoom changes.
constexpr float kCanvasPerUnit = 720.0f / (2 * kCameraSize);
constexpr int kBackgroundLayer = -10;
constexpr int kGroundLayer = -5;
constexpr int kActorLayer = 5;
// One above the actors, so an effect is drawn over its partner, as the explosion over the bomb.
constexpr int kEffectLayer = 6;

// What each stand shows: the effect, its sound, its caption key and its sprites.
struct StandLook {
    // Also the suffix of the object names "stand_" and "fx_", so it should differ from row to row.
    const char* effect;
    const char* sound;
    const char* caption;
    const char* sprite;  // the animated actor
    Vec2 size;
    Vec2 pivot;
    Vec3 offset;  // actor from the stand's foot
    bool hiddenAtRest;
    // Must not be null: buildStand reads its first character to tell whether there is a partner.
    const char* partner;  // a sprite standing beside the actor ("" none)
    Vec2 partnerSize;
    Vec3 partnerOffset;
    bool partnerOnlyAtRest;  // the bomb is gone once it bursts
};

// The loops that read this table run to 6 and the centring uses 2.5, half of 6 - 1; a further row
// needs all of them changed.
const StandLook kStands[] = {
    {"jump",
     "jump",
     textkey::fxJump,
     "blademan",
     {0.9f, 1.2f},
     {0.5f, 0},
     {0, 0, 0},
     false,
     "",
     {},
     {},
     false},
    {"explosion",
     "explosion",
     textkey::fxExplosion,
     "explode",
     {1.7f, 1.7f},
     {0.5f, 0.1f},
     {0, 0, 0},
     true,
     "bomb",
     {0.6f, 0.6f},
     {0, 0, 0},
     true},
    {"coin",
     "coin",
     textkey::fxCoin,
     "icon_coin",
     {0.7f, 0.7f},
     {0.5f, 0.5f},
     {0, 0.45f, 0},
     false,
     "",
     {},
     {},
     false},
    {"powerup",
     "powerup",
     textkey::fxPowerUp,
     "star_on",
     {0.6f, 0.6f},
     {0.5f, 0.5f},
     {0, 2.5f, 0},
     true,
     "pistolman",
     {0.9f, 1.2f},
     {0, 0, 0},
     false},
    {"gameover",
     "gameover",
     textkey::fxGameOver,
     "house",
     {1.6f, 1.6f},
     {0.5f, 0},
     {0, 0, 0},
     false,
     "",
     {},
     {},
     false},
    {"laser",
     "laser",
     textkey::fxLaser,
     "laser",
     {0.7f, 0.14f},
     {0, 0.5f},
     {0, 0.59f, 0},
     true,
     "gunman",
     {1.05f, 1.2f},
     {-0.6f, 0, 0},
     false},
};

GameObject* placed(Runtime& rt, const std::string& name, const Vec3& at, GameObject* parent) {
    GameObject* o = rt.createObject(name, parent);
    o->transform.setLocalPosition(at);
    return o;
}

void buildBackdrop(Runtime& rt) {
    GameObject* camera = placed(rt, "Main Camera", kCamera, nullptr);
    camera->addComponent<Camera>()->orthographicSize = kCameraSize;
    float height = 2 * kCameraSize;
    GameObject* bg = placed(rt, "bg", {kCamera.x, kCamera.y, 0}, nullptr);
    // At 16:9 this is about 12.4 by 7 units, just the camera's view, so the picture has to be
    // centred on the camera.
    SpriteRenderer::addTo(*bg, "background", {height * 16 / 9, height}, kBackgroundLayer);
    // Tiles as on the battlefield: the grass line of each tile is the stands' floor, y = 0.
    GameObject* ground = placed(rt, "ground", {0, 0, 0}, nullptr);
    // Eight tiles of width 2 centred on -7 to 7 span -8 to 8, wider than the visible -6.2 to 6.2.
    for (int i = 0; i < 8; ++i) {
        GameObject* tile = placed(rt, "tile" + std::to_string(i),
                                  {-7.0f + 2.0f * static_cast<float>(i), 0, 0}, ground);
        SpriteRenderer::addTo(*tile, "ground", {2.0f, 0.75f}, kGroundLayer,
                              {0.5f, 1.0f - 7.0f / 48.0f});
    }
}

PreviewEffect buildStand(Runtime& rt, GameObject* stands, const StandLook& look, int index) {
    // Centres the row on x = 0: index 0 stands at -5 and index 5 at 5.
    float x = kStandSpacing * (static_cast<float>(index) - 2.5f);
    GameObject* stand = placed(rt, std::string("stand_") + look.effect, {x, 0, 0}, stands);
    PreviewEffect effect;
    effect.key = digitKey(index + 1);
    effect.name = look.effect;
    effect.sound = look.sound;
    effect.hiddenAtRest = look.hiddenAtRest;
    if (*look.partner) {
        GameObject* partner = placed(rt, look.partner, look.partnerOffset, stand);
        SpriteRenderer::addTo(*partner, look.partner, look.partnerSize, kActorLayer, {0.5f, 0});
        // Only a partner that must vanish during the effect is handed over as restProp; the others
        // stay plain scenery.
        if (look.partnerOnlyAtRest) effect.restProp = partner;
    }
    GameObject* actor = placed(rt, std::string("fx_") + look.effect, look.offset, stand);
    SpriteRenderer::addTo(*actor, look.sprite, look.size, kEffectLayer, look.pivot);
    actor->addComponent<Animator>("preview");
    effect.actor = actor;
    return effect;
}

// A button per stand: the key's number on a dark badge and the effect's caption.
void buildKeyButton(Runtime& rt, GameObject* canvas, GameObject* preview, const StandLook& look,
                    int index) {
    // The stand's own x in canvas units: index 0 gives about -514. Neighbours lie about 206 apart,
    // which leaves some 10 units between buttons 196 wide.
    const float x = kStandSpacing * (static_cast<float>(index) - 2.5f) * kCanvasPerUnit;
    const std::string name = "fx" + std::to_string(index + 1);
    Button* button =
        ui::button(rt, canvas, name, {{x, 272}, {196, 60}}, "button", look.caption, preview);
    GameObject* object = button->gameObject();
    object->addComponent<Caption>(look.caption);
    if (Text* label = object->child("Text")->getComponent<Text>()) {
        label->fontSize = 20;
        // Moves the label right to make room for the badge: it now starts at -57, while the badge
        // ends at -60.
        object->child("Text")->getComponent<UiRect>()->position = {19, 0};
        object->child("Text")->getComponent<UiRect>()->size = {152, 56};
    }
    Image* badge = ui::image(rt, object, "KeyBadge", {{-76, 0}, {32, 32}}, "", ui::kInk);
    // Keeps the badge from catching taps meant for the button beneath it.
    badge->raycastTarget = false;
    ui::text(rt, badge->gameObject(), "Key", {{0, 0}, {32, 32}}, std::to_string(index + 1), 22,
             ui::kWhite);
}

void buildCaptions(Runtime& rt, GameObject* preview) {
    GameObject* canvas = ui::canvas(rt, "PreviewCanvas", 0);
    ui::image(rt, canvas, "TitlePlate", {{0, -296}, {1060, 100}}, "", ui::kPaper)->raycastTarget =
        false;
    ui::text(rt, canvas, "Title", {{0, -318}, {1040, 48}}, textkey::previewTitle, 38)
        ->gameObject()
        ->addComponent<Caption>(textkey::previewTitle);
    ui::text(rt, canvas, "Hint", {{0, -272}, {1040, 36}}, textkey::previewHint, 22)
        ->gameObject()
        ->addComponent<Caption>(textkey::previewHint);
    for (int i = 0; i < 6; ++i) buildKeyButton(rt, canvas, preview, kStands[i], i);
}

}  // namespace

void buildPreviewScene(Runtime& rt) {
    addLocalizationObject(rt);  // the captions' language tables
    buildBackdrop(rt);
    GameObject* preview = placed(rt, "EffectPreview", kCamera, nullptr);
    auto* player = preview->addComponent<EffectPreview>();
    GameObject* stands = placed(rt, "stands", {0, 0, 0}, nullptr);
    for (int i = 0; i < 6; ++i) player->effects.push_back(buildStand(rt, stands, kStands[i], i));
    buildCaptions(rt, preview);
}

}  // namespace hg
