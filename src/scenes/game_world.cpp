#include <string>

#include "battle/basement.hpp"
#include "battle/level_generator.hpp"
#include "battle/opening_pan.hpp"
#include "battle/test_generator.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/world_layout.hpp"
#include "state/scene_names.hpp"
#include "units/unit_physics.hpp"

namespace hg::scene {
namespace {

constexpr int kBackgroundLayer = -10;
constexpr int kGroundLayer = -5;
constexpr int kBuildingLayer = 0;
constexpr int kUnitLayer = 5;
constexpr float kGroundTileWidth = 2.0f;
constexpr float kGroundTileHeight = 0.75f;
constexpr float kGrassLine = 7.0f / 48.0f;  // the walking line, from the tile's top
constexpr float kGroundDepth = 200.0f;

GameObject* placedObject(Runtime& rt, const std::string& name, const Vec3& at,
                         GameObject* parent = nullptr) {
    GameObject* object = rt.createObject(name, parent);
    object->transform.setLocalPosition(at);
    return object;
}

// Standing things have their pivot at their feet.
SpriteRenderer* drawWith(GameObject* object, const std::string& sprite, Vec2 size, int layer,
                         Vec2 pivot = {0.5f, 0.0f}) {
    return SpriteRenderer::addTo(*object, sprite, size, layer, pivot);
}

// A box on an object, in its own axes: where units and missiles meet it.
void addBox(GameObject* object, const Vec3& centre, const Vec3& size, physics::Layer layer) {
    physics::ColliderDesc box;
    box.shape = physics::ShapeKind::Box;
    box.center = centre;
    box.size = size;
    box.layer = layer;
    addCollider(object, box);
}

void buildGround(Runtime& rt) {
    GameObject* ground = placedObject(rt, objname::ground, {0, layout::kGroundTop, 0});
    // Its top is the walking line; bombs and stones burst on it. It reaches far in depth: the
    // pieces of dead units fly apart in depth too (some 40 units in their 2 s) and must land on
    // it, not fall past its edge into the deploy bar below the field.
    float width = layout::kGroundRight - layout::kGroundLeft;
    addBox(ground, {0, -0.5f, 0}, {width, 1.0f, kGroundDepth}, physics::Layer::Ground);
    int tiles = static_cast<int>((layout::kGroundRight - layout::kGroundLeft) / kGroundTileWidth);
    for (int i = 0; i < tiles; ++i) {
        float x = layout::kGroundLeft + kGroundTileWidth * (static_cast<float>(i) + 0.5f);
        GameObject* tile = placedObject(rt, "tile" + std::to_string(i), {x, 0, 0}, ground);
        drawWith(tile, "ground", {kGroundTileWidth, kGroundTileHeight}, kGroundLayer,
                 {0.5f, 1.0f - kGrassLine});
    }
}

void buildHouse(Runtime& rt) {
    GameObject* house = placedObject(rt, objname::basement, layout::kHouse);
    house->setTag(tagname::Player);
    drawWith(house, "house", {2.5f, 2.5f}, kBuildingLayer);
    house->addComponent<Basement>();
    // The wall facing the field, on a kinematic body that the fall sets free.
    addBox(house, {0.75f, 1.25f, 0}, {1.0f, 2.5f, 1.0f}, physics::Layer::Unit);
    physics::BodyDesc body;
    body.isKinematic = true;
    addBody(house, body);
    // Further from the field than the house itself, so a melee zombie always finds the house;
    // thrown stones land on it.
    GameObject* detect = placedObject(rt, objname::houseDetect, layout::kHouseDetect, house);
    detect->setTag(tagname::Player);
    addBox(detect, {0, 1.25f, 0}, {1.0f, 2.5f, 1.0f}, physics::Layer::Unit);
    // The debris waits here until the house falls; its behaviour comes with the debris effects.
    placedObject(rt, objname::housedestroy, {0, 0, 0}, house);
}

void buildEnemyBase(Runtime& rt) {
    GameObject* base = placedObject(rt, objname::enemy, layout::kEnemyBase);
    drawWith(base, "enemybase", {2.5f, 3.0f}, kBuildingLayer);
    // The start menu enables the waves when the battle begins.
    base->addComponent<LevelGenerator>()->setEnabled(false);
}

}  // namespace

void buildBattlefield(Runtime& rt) {
    GameObject* cameraObject = placedObject(rt, "Main Camera", layout::kCamera);
    cameraObject->addComponent<Camera>()->orthographicSize = layout::kCameraSize;
    cameraObject->addComponent<OpeningPan>()->limits = layout::battlePanLimits();
    GameObject* bg = placedObject(rt, objname::bg, {0, 3.0f, 0});
    drawWith(bg, "background", {30.0f, 16.875f}, kBackgroundLayer, {0.5f, 0.5f});
    buildGround(rt);
    buildHouse(rt);
    buildEnemyBase(rt);
    placedObject(rt, objname::DropItem, {0, 0, 0});
    // The controller climbs out of this group when it starts.
    GameObject* battle = placedObject(rt, "battle", {0, 0, 0});
    placedObject(rt, objname::GameMain, layout::kGameMain, battle)->addComponent<TestGenerator>();
}

void buildUnitTemplates(Runtime& rt) {
    struct Kind {
        const char* name;
        Vec2 size;
        bool hero;
    };
    static const Kind kinds[] = {
        {"blademan", {0.75f, 1.0f}, true},   {"pistolman", {0.75f, 1.0f}, true},
        {"bombman", {0.75f, 1.0f}, true},    {"gunman", {0.875f, 1.0f}, true},
        {"sawman", {1.125f, 1.125f}, true},  {"zombie1", {0.75f, 1.0f}, false},
        {"faster", {0.8125f, 1.0f}, false},  {"wolf", {1.125f, 0.75f}, false},
        {"thrower", {0.75f, 1.0f}, false},   {"ghost", {0.75f, 1.0f}, false},
        {"exploder", {0.875f, 1.0f}, false}, {"gaint", {1.5f, 1.5f}, false},
    };
    GameObject* templates = placedObject(rt, objname::templates, layout::kTemplates);
    float x = 0;
    for (const Kind& kind : kinds) {
        GameObject* unit = placedObject(rt, kind.name, {x, 0, 0}, templates);
        if (kind.hero) unit->setTag(tagname::Player);  // heroes dropped by items keep this tag
        drawWith(placedObject(rt, objname::body, {0, 0, 0}, unit), kind.name, kind.size,
                 kUnitLayer);
        x += layout::kTemplateSpacing;
    }
}

}  // namespace hg::scene
