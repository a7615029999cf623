/*
 * Builds the templates that units are cloned from, under one parent object. For each row of the
 * kind table an existing child is reused or a new one placed, then given its tag, collider,
 * kinematic body, behaviour and animated body child. Effect templates follow to the right, and the
 * exploder and the drop item are completed last because they need those effects.
 */
#include "units/unit_templates.hpp"

#include <string>

#include "platform/anim/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "state/scene_names.hpp"
#include "units/attack_detecetor.hpp"
#include "units/debris.hpp"
#include "units/effect_templates.hpp"
#include "units/hero_kinds.hpp"
#include "units/unit_physics.hpp"
#include "units/zombie_kinds.hpp"

namespace hg {
namespace {
// Sorting layer of the sprites, separate from the physics layer set on the collider.
constexpr int kUnitLayer = 5;
constexpr float kTemplateSpacing = 4.0f;  // along x under "templates", so none touches another

using AddBehaviour = void (*)(GameObject*);

// One unit template: its behaviour and the box its collider fills (width, height).
struct UnitKind {
    const char* name;
    bool hero;
    AddBehaviour add;
    Vec2 box;
};

// Turns a component type into a plain function pointer, so that the table can hold it.
template <class T>
void addKind(GameObject* o) {
    o->addComponent<T>();
}

const UnitKind kUnitKinds[] = {
    {"blademan", true, &addKind<BladeMan>, {0.4f, 0.9f}},
    {"pistolman", true, &addKind<HeroPistolMan>, {0.4f, 0.9f}},
    {"bombman", true, &addKind<Bombman>, {0.4f, 0.9f}},
    {"gunman", true, &addKind<Gunman>, {0.45f, 0.9f}},
    {"sawman", true, &addKind<Sawman>, {0.6f, 1.0f}},
    {"zombie1", false, &addKind<zombieLv1>, {0.4f, 0.9f}},
    {"faster", false, &addKind<Faster>, {0.4f, 0.9f}},
    {"wolf", false, &addKind<JumpZombie>, {0.7f, 0.6f}},
    {"thrower", false, &addKind<Thrower>, {0.4f, 0.9f}},
    {"ghost", false, &addKind<Ghoster>, {0.4f, 0.9f}},
    {"exploder", false, &addKind<Exploder>, {0.5f, 0.9f}},
    {"gaint", false, &addKind<Gaint>, {0.8f, 1.4f}},
};

// A child that already exists keeps its position; `at` applies only to a new one.
GameObject* childOrNew(Runtime& rt, GameObject* parent, const std::string& name, const Vec3& at) {
    if (GameObject* existing = parent->child(name)) return existing;
    GameObject* made = rt.createObject(name, parent);
    made->transform.setLocalPosition(at);
    return made;
}

// Each component is checked on its own, so a body that already has some keeps them and gets only
// the missing ones.
void equipBody(Runtime& rt, GameObject* unit, const char* kind) {
    GameObject* body = childOrNew(rt, unit, objname::body, {0, 0, 0});
    if (!body->getComponent<SpriteRenderer>()) {
        auto* sprite = body->addComponent<SpriteRenderer>();
        sprite->sprite = kind;
        sprite->size = {0.75f, 1.0f};
        sprite->pivot = {0.5f, 0.0f};
        sprite->sortingLayer = kUnitLayer;
    }
    if (!body->getComponent<Animator>()) body->addComponent<Animator>(kind);
    if (!body->getComponent<attackDetecetor>()) body->addComponent<attackDetecetor>();
}

void equipUnit(Runtime& rt, GameObject* templates, const UnitKind& kind, float x) {
    GameObject* unit = childOrNew(rt, templates, kind.name, {x, 0, 0});
    // Zombie templates stay untagged, so a hero's search for tagname::enemy passes over them.
    unit->setTag(kind.hero ? tagname::Player : tagname::Untagged);
    physics::ColliderDesc box;
    box.shape = physics::ShapeKind::Box;
    // Raised by half the height so that the box stands on the unit's origin: one 0.9 high is
    // centred at 0.45 and spans 0 to 0.9.
    box.center = {0, kind.box.y * 0.5f, 0};
    box.size = {kind.box.x, kind.box.y, 0.4f};
    box.layer = physics::Layer::Unit;
    addCollider(unit, box);
    physics::BodyDesc still;
    still.isKinematic = true;
    addBody(unit, still);
    kind.add(unit);
    equipBody(rt, unit, kind.name);
}

float rightmostChildX(const GameObject& parent) {
    // Starting one spacing left of zero puts the first template of an empty parent at -4 + 4 = 0.
    float x = -kTemplateSpacing;
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        float cx = parent.childAt(i)->transform.localPosition().x;
        if (cx > x) x = cx;
    }
    return x;
}
}  // namespace

void equipUnitTemplates(Runtime& rt) {
    GameObject* templates = rt.findIncludingInactive(objname::templates);
    if (!templates) templates = rt.createObject(objname::templates);
    float x = rightmostChildX(*templates) + kTemplateSpacing;
    for (const UnitKind& kind : kUnitKinds) {
        bool existed = templates->child(kind.name) != nullptr;
        equipUnit(rt, templates, kind, x);
        // Only a new template uses up a place. Under an empty parent the twelve kinds stand at 0
        // to 44 and the effects begin at 48.
        if (!existed) x += kTemplateSpacing;
    }
    EffectTemplates made = buildEffectTemplates(rt, templates, x, kTemplateSpacing);
    // The blast effect is known only once the effect templates are built, so the exploder receives
    // it here and not in the loop.
    if (GameObject* exploder = templates->child("exploder")) {
        if (auto* blast = exploder->getComponent<Exploder>()) blast->FX = made.explode;
    }
    if (GameObject* dropItem = rt.findIncludingInactive(objname::DropItem))
        equipDropItem(dropItem, made);
    if (GameObject* housedestroy = rt.findIncludingInactive(objname::housedestroy))
        equipHouseDebris(rt, housedestroy);
}

}  // namespace hg
