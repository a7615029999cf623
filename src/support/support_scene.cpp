#include "support/support_scene.hpp"

#include <string>

#include "platform/anim/animator.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "state/scene_names.hpp"
#include "support/air_bomb.hpp"
#include "support/icon_hero.hpp"
#include "support/plane.hpp"
#include "support/support_lookup.hpp"
#include "support/tank.hpp"
#include "support/wind.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {

constexpr int kVehicleLayer = 6;  // above the units, like the effects
const Vec3 kPlaneStart{-12.0f, 3.5f, 0};
const Vec3 kTankParked{-40.0f, 0, 0};
const Vec3 kWindStart{10.0f, 2.5f, 0};
const Vec3 kTemplatesAt{0, -50.0f, 0};
constexpr float kTemplateSpacing = 4.0f;

GameObject* placed(Runtime& rt, GameObject* parent, const std::string& name, const Vec3& at) {
    GameObject* o = rt.createObject(name, parent);
    o->transform.setLocalPosition(at);
    return o;
}

void draw(GameObject* o, const std::string& sprite, Vec2 size, Vec2 pivot) {
    SpriteRenderer::addTo(*o, sprite, size, kVehicleLayer, pivot);
}

void triggerBox(GameObject* o, const Vec3& center, const Vec3& size) {
    physics::ColliderDesc c;
    c.shape = physics::ShapeKind::Box;
    c.center = center;
    c.size = size;
    c.isTrigger = true;
    c.layer = physics::Layer::Trigger;
    Collider::add(*o, c);
}

// Templates wait under "templates", each a spacing beyond the rightmost one already there.
GameObject* templateSlot(Runtime& rt, const std::string& name) {
    GameObject* templates = findIncludingInactive(objname::templates);
    if (!templates) templates = placed(rt, nullptr, objname::templates, kTemplatesAt);
    float x = -kTemplateSpacing;
    for (std::size_t i = 0; i < templates->childCount(); ++i) {
        float cx = templates->childAt(i)->transform.localPosition().x;
        if (cx > x) x = cx;
    }
    return placed(rt, templates, name, {x + kTemplateSpacing, 0, 0});
}

// A bomb that meets only the ground, kinematic until the bomber lets it fall.
GameObject* buildAirBombTemplate(Runtime& rt) {
    GameObject* bomb = templateSlot(rt, "airbomb");
    draw(bomb, "bomb", {0.5f, 0.5f}, {0.5f, 0.5f});
    physics::ColliderDesc c;
    c.shape = physics::ShapeKind::Sphere;
    c.radius = 0.2f;
    c.layer = physics::Layer::Debris;
    Collider::add(*bomb, c);
    bomb->addComponent<Rigidbody>()->setKinematic(true);
    bomb->addComponent<airBomb>()->explode = findIncludingInactive(objname::explode);
    return bomb;
}

void buildPlane(Runtime& rt, GameObject* root) {
    GameObject* plane = placed(rt, root, objname::plane, kPlaneStart);
    draw(placed(rt, plane, objname::body, {0, 0, 0}), "plane", {2.0f, 0.875f}, {0.5f, 0.5f});
    plane->addComponent<Plane>()->airbomb = buildAirBombTemplate(rt);
}

// The tank body is drawn by "tanksmoke", whose clips bob it while driving and kick it back on
// a shot. The trigger covers the lane from the ground up, leaping wolves included.
void buildTank(Runtime& rt, GameObject* root) {
    GameObject* shell = templateSlot(rt, objname::tankfire);
    draw(shell, "explode", {1.0f, 1.0f}, {0.5f, 0.5f});
    shell->addComponent<TankFire>();
    GameObject* hit = templateSlot(rt, "tankhit");
    draw(hit, "dust", {1.0f, 0.625f}, {0.5f, 0.0f});

    GameObject* tank = placed(rt, root, objname::tank, kTankParked);
    GameObject* smoke = placed(rt, tank, objname::tanksmoke, {0, 0, 0});
    draw(smoke, "tank", {2.0f, 1.125f}, {0.5f, 0.0f});
    smoke->addComponent<Animator>("tank");
    triggerBox(tank, {0, 1.5f, 0}, {2.0f, 3.0f, 1.0f});
    tank->addComponent<Tank>()->AttackFx = hit;
}

// The gust rises about 3.9 on its way from x = 10 to x = -15; its trigger reaches 6.5 below it.
void buildWind(Runtime& rt, GameObject* root) {
    GameObject* wind = placed(rt, root, objname::wind, kWindStart);
    draw(wind, "wind", {1.5f, 1.5f}, {0.5f, 0.5f});
    triggerBox(wind, {0, -3.0f, 0}, {1.0f, 7.0f, 1.0f});
    wind->addComponent<Wind>();
}

// --- Deploy bar ------------------------------------------------------------------------------

constexpr float kDeployBarHeight = 112.0f;
const Vec2 kSlotSize{104, 96};
const Vec2 kBoxSize{120, 96};
const Color kLockShade{0.1f, 0.1f, 0.12f, 0.6f};
const Color kMaskShade{0, 0, 0, 0.55f};

struct SlotLook {
    const char* name;
    float x;
    const char* portrait;
    const char* label;  // the price; for the super box, its count
    const char* lock;   // "" when the button is never locked
};

const SlotLook kSlots[] = {
    {objname::h1, -560, "blademan", "20", ""},
    {objname::h2, -445, "pistolman", "40", ""},
    {objname::h3, -330, "bombman", "100", objname::lock1},
    {objname::h4, -215, "gunman", "80", objname::lock2},
    {objname::h5, -100, "sawman", "200", objname::lock3},
    {objname::s1, 100, "icon_people", "1500", objname::lock4},
    {objname::s2, 215, "tank", "2000", objname::lock5},
    {objname::s3, 330, "plane", "1000", objname::lock6},
    {objname::superBox, 540, "icon_box", "x2", objname::locksupport},
};

Image* quietImage(Runtime& rt, GameObject* parent, const std::string& name, const ui::Box& box,
                  const std::string& sprite, const Color& color = ui::kWhite) {
    Image* img = ui::image(rt, parent, name, box, sprite, color);
    img->raycastTarget = false;
    return img;
}

// The button sprite's raised face covers y 2..48 of its 56: the picture and the price sit on
// it, and the cool-down and lock masks take the button's own rounded shape (its sprite, darkened).
constexpr float kFaceTop = 2.0f / 56.0f, kFaceBottom = 43.0f / 56.0f;

// The label comes first: the top bar writes the box count into the first label of "superBox".
GameObject* deploySlot(Runtime& rt, GameObject* bar, const SlotLook& look) {
    bool box = std::string(look.name) == objname::superBox;
    Vec2 size = box ? kBoxSize : kSlotSize;
    const char* sprite = box ? "button_green" : "button";
    GameObject* slot = ui::image(rt, bar, look.name, {{look.x, 0}, size}, sprite)->gameObject();
    const float top = size.y * (kFaceTop - 0.5f), bottom = size.y * (kFaceBottom - 0.5f);
    const float priceHeight = 22;
    ui::text(rt, slot, box ? "count" : "price",
             {{0, bottom - priceHeight * 0.5f}, {size.x - 24, priceHeight}}, look.label,
             box ? 22 : 20);
    const float iconHeight = bottom - priceHeight - top - 2;
    quietImage(rt, slot, "icon",
               {{0, top + 2 + iconHeight * 0.5f}, {iconHeight * 0.9f, iconHeight}}, look.portrait);
    Image* mask = quietImage(rt, slot, objname::iconmask, {{0, 0}, size}, sprite, kMaskShade);
    mask->fillMethod = Image::FillMethod::Radial360;
    mask->fillAmount = 0;
    if (*look.lock) {
        GameObject* cover =
            quietImage(rt, slot, look.lock, {{0, 0}, size}, sprite, kLockShade)->gameObject();
        quietImage(rt, cover, "lockIcon", {{0, top * 0.2f}, {40, 40}}, "lock");
    }
    auto* button = slot->addComponent<Button>();
    button->message = msgname::touchme;  // to the IconHero on the button itself
    button->quiet = !box;  // heroes and strikes sound as they set off; the box opens a dialog
    slot->addComponent<IconHero>();
    return slot;
}

}  // namespace

void buildSupportObjects(Runtime& rt, GameObject* worldRoot) {
    buildPlane(rt, worldRoot);
    buildTank(rt, worldRoot);
    buildWind(rt, worldRoot);
}

}  // namespace hg

namespace hg {

GameObject* buildDeployButtons(Runtime& rt, GameObject* canvasParent) {
    const float y = ReferenceCanvas::height * 0.5f - kDeployBarHeight * 0.5f;
    GameObject* bar =
        ui::image(rt, canvasParent, "deployBar",
                  {{0, y}, {ReferenceCanvas::width, kDeployBarHeight}}, "", ui::kShade)
            ->gameObject();
    for (const SlotLook& look : kSlots) deploySlot(rt, bar, look);
    return bar;
}

void assignDeployPanels(Runtime& rt, GameObject* panelTip, GameObject* panelConfirmSupport) {
    for (const Scene* scene : rt.loadedScenes()) {
        if (!scene) continue;
        scene->visit(
            [&](GameObject& o) {
                for (IconHero* button : o.getComponents<IconHero>()) {
                    button->panelTip = panelTip;
                    button->PanelConfirmSupport = panelConfirmSupport;
                }
                return true;
            },
            false);
    }
}

}  // namespace hg
