/*
 * Builds the objects that units later clone (debris, missiles, effects and item cubes) and fits
 * out the drop object and the house debris. buildEffectTemplates() lines its templates up along x
 * under one parent and returns handles to the blast and the cubes; equipDropItem() needs that
 * result, so it runs afterwards. Debris pieces are named p1, p2 and so on because the bursts find
 * them by these names. The cubes' flight and the house burst would begin by themselves once
 * enabled, so both are added switched off.
 */
#include "units/effect_templates.hpp"

#include <string>

#include "platform/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "state/scene_names.hpp"
#include "units/debris.hpp"
#include "units/drop_rate.hpp"
#include "units/drop_track.hpp"
#include "units/grenade.hpp"
#include "units/stone_w.hpp"
#include "units/unit_physics.hpp"
#include "units/unit_templates.hpp"

namespace hg {
namespace {
constexpr int kEffectLayer = 6;  // above the units
constexpr int kHouseLayer = 0;   // the house's own drawing layer
constexpr float kPieceSize = 0.25f;

SpriteRenderer* draw(GameObject* o, const std::string& sprite, Vec2 size, int layer,
                     Vec2 pivot = {0.5f, 0.5f}) {
    return SpriteRenderer::addTo(*o, sprite, size, layer, pivot);
}

// `at` is relative to the parent, so a piece keeps its offset wherever its debris is cloned.
GameObject* placed(Runtime& rt, GameObject* parent, const std::string& name, const Vec3& at) {
    GameObject* o = rt.createObject(name, parent);
    o->transform.setLocalPosition(at);
    return o;
}

// A piece of debris or a missile: a small collider that meets only the ground, and a body
// that stays kinematic until it is thrown or bursts.
void addLooseBody(GameObject* o, physics::ShapeKind shape, float extent, bool planar) {
    physics::ColliderDesc c;
    c.shape = shape;
    // `extent` is the full width. Both the radius and the box size are filled in, so that one
    // function serves spheres and boxes.
    c.radius = extent * 0.5f;
    c.size = {extent, extent, extent};
    c.layer = physics::Layer::Debris;
    addCollider(o, c);
    physics::BodyDesc b;
    b.isKinematic = true;
    b.planar = planar;
    addBody(o, b);
}

// Where the five pieces of a unit's debris sit, relative to its feet.
const Vec3 kUnitPieces[5] = {
    {0, 0.8f, 0}, {-0.15f, 0.5f, 0}, {0.15f, 0.5f, 0}, {-0.1f, 0.2f, 0}, {0.1f, 0.2f, 0}};

template <class Pieces>
void buildUnitDebris(Runtime& rt, GameObject* templates, const std::string& name,
                     const std::string& sprite, float x) {
    GameObject* debris = placed(rt, templates, name, {x, 0, 0});
    debris->addComponent<Pieces>();
    for (int i = 0; i < 5; ++i) {
        GameObject* piece = placed(rt, debris, "p" + std::to_string(i + 1), kUnitPieces[i]);
        draw(piece, sprite, {kPieceSize, kPieceSize}, kEffectLayer);
        addLooseBody(piece, physics::ShapeKind::Box, kPieceSize * 0.8f, false);
    }
}

template <class Burst>
GameObject* buildMissile(Runtime& rt, GameObject* templates, const std::string& name, Vec2 size,
                         float x) {
    GameObject* missile = placed(rt, templates, name, {x, 0, 0});
    draw(missile, name, size, kEffectLayer);
    // The collider is smaller than the picture: a height of 0.5 gives a width of 0.3 and so a
    // radius of 0.15.
    addLooseBody(missile, physics::ShapeKind::Sphere, size.y * 0.6f, false);
    missile->addComponent<Burst>();
    return missile;
}
}  // namespace

EffectTemplates buildEffectTemplates(Runtime& rt, GameObject* templates, float firstX,
                                     float spacing) {
    EffectTemplates made;
    float x = firstX;
    // Hands out the current x and moves on by one spacing: from 100 with spacing 5 the calls give
    // 100, 105, 110. The order of the statements below therefore fixes the layout, and a template
    // inserted between them shifts those after it.
    auto next = [&]() {
        float at = x;
        x += spacing;
        return at;
    };
    buildUnitDebris<HeroPieces>(rt, templates, objname::heropieces, "piece_hero", next());
    buildUnitDebris<Zombiepieces>(rt, templates, objname::zombiepieces, "piece_zombie", next());
    buildMissile<grenade>(rt, templates, objname::bomb, {0.5f, 0.5f}, next());
    buildMissile<stone_W>(rt, templates, objname::stone, {0.375f, 0.3125f}, next());
    made.explode = placed(rt, templates, objname::explode, {next(), 0, 0});
    draw(made.explode.get(), "explode", {1.5f, 1.5f}, kEffectLayer);
    draw(placed(rt, templates, objname::dust, {next(), 0, 0}), "dust", {1.0f, 0.625f}, kEffectLayer,
         {0.5f, 0.0f});
    draw(placed(rt, templates, objname::groundattack, {next(), 0, 0}), "groundattack",
         {2.0f, 0.75f}, kEffectLayer, {0.5f, 0.0f});
    draw(placed(rt, templates, objname::disappear, {next(), 0, 0}), "disappear", {1.0f, 1.0f},
         kEffectLayer);
    for (int i = 0; i < 5; ++i) {
        std::string name = "Cube" + std::to_string(i + 1);
        GameObject* cube = placed(rt, templates, name, {next(), 0, 0});
        // On arrival Droptrack chooses the hero by this tag, not by the object's name: Cube1
        // becomes a sawman, Cube5 a blademan.
        cube->setTag(name);
        draw(cube, "cube" + std::to_string(i + 1), {0.5f, 0.5f}, kEffectLayer);
        // The template waits; a dropped clone has its flight switched on by the drop.
        cube->addComponent<Droptrack>()->setEnabled(false);
        made.cubes[static_cast<std::size_t>(i)] = cube;
    }
    return made;
}

void equipDropItem(GameObject* dropItem, const EffectTemplates& made) {
    // An existing Droprate is reused, so a repeated call replaces the templates instead of adding
    // a second component.
    auto* rate = dropItem->getComponent<Droprate>();
    if (!rate) rate = dropItem->addComponent<Droprate>();
    // The order ties roll to hero: outcome A takes DropItem1, which is Cube1, and E takes
    // DropItem5, which is Cube5.
    rate->DropItem1 = made.cubes[0];
    rate->DropItem2 = made.cubes[1];
    rate->DropItem3 = made.cubes[2];
    rate->DropItem4 = made.cubes[3];
    rate->DropItem5 = made.cubes[4];
}

// Ten pieces inside the house's outline, drawn behind it until it falls.
void equipHouseDebris(Runtime& rt, GameObject* housedestroy) {
    // The component doubles as the mark of a finished house; without this check a second call
    // would add another set of p1 to p10.
    if (housedestroy->getComponent<houseCrisp>()) return;
    for (int n = 0; n < 10; ++n) {
        // Five centred columns 0.35 apart and two rows 0.7 apart: n = 7 gives column 0 and row 1,
        // so the piece sits at x 0, y 1.2.
        float col = static_cast<float>(n % 5) - 2.0f;
        float row = static_cast<float>(n / 5);
        GameObject* piece = placed(rt, housedestroy, "p" + std::to_string(n + 1),
                                   {col * 0.35f, 0.5f + row * 0.7f, 0});
        draw(piece, "piece_house", {0.4f, 0.24f}, kHouseLayer - 1);
        addLooseBody(piece, physics::ShapeKind::Box, 0.22f, true);
    }
    // The house enables it when it falls; that first enabling is the burst.
    housedestroy->addComponent<houseCrisp>()->setEnabled(false);
}

}  // namespace hg
