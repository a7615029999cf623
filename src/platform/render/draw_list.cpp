#include "platform/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.hpp"
#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/render/control_look.hpp"
#include "platform/render/draw_registry.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/ui_order.hpp"

namespace hg {
namespace {

Vec2 turn(const Vec2& v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The animator that moves a drawing: on its own object or the nearest one above it.
const Animator* animatorOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        const Animator* a = p->getComponent<Animator>();
        if (a && a->isActiveAndEnabled()) return a;
    }
    return nullptr;
}

// A sprite in world terms: the centre of its rectangle, size and turn.
struct WorldQuad {
    Vec2 centre;
    Vec2 size;
    float angle = 0;
    bool flipX = false, flipY = false;
    int frame = 0;
};

WorldQuad placeSprite(const SpriteRenderer& r) {
    const GameObject& o = *r.gameObject();
    Vec3 pos = o.transform.position();
    Vec3 scale = o.transform.lossyScale();
    WorldQuad q;
    q.flipX = r.flipX != (scale.x < 0);
    q.flipY = r.flipY != (scale.y < 0);
    q.size = {r.size.x * std::fabs(scale.x), r.size.y * std::fabs(scale.y)};
    q.angle = o.transform.rotation().zDegrees();
    float px = q.flipX ? 1 - r.pivot.x : r.pivot.x;
    float py = q.flipY ? 1 - r.pivot.y : r.pivot.y;
    Vec2 toCentre = turn({(0.5f - px) * q.size.x, (0.5f - py) * q.size.y}, q.angle);
    q.centre = {pos.x + toCentre.x, pos.y + toCentre.y};
    const Animator* anim = animatorOf(o);
    if (!anim) return q;
    // The pose turns the drawing about the animated object and shifts it, facing as it faces.
    Pose pose = anim->pose();
    float mirror = q.flipX ? -1.0f : 1.0f;
    Vec3 about = anim->gameObject()->transform.position();
    Vec2 rel = turn({q.centre.x - about.x, q.centre.y - about.y}, pose.angle * mirror);
    q.centre = {about.x + rel.x + pose.offset.x * mirror, about.y + rel.y + pose.offset.y};
    q.angle += pose.angle * mirror;
    q.frame = pose.frame;
    return q;
}

bool inView(const WorldQuad& q, const Camera& camera) {
    Vec3 c = camera.position();
    float reach = 0.5f * std::sqrt(q.size.x * q.size.x + q.size.y * q.size.y);
    return std::fabs(q.centre.x - c.x) - reach < camera.halfWidth(ReferenceCanvas::size()) &&
           std::fabs(q.centre.y - c.y) - reach < camera.orthographicSize;
}

void fillSprite(const SpriteRenderer& r, const WorldQuad& q, const Camera& camera,
                const Viewport& view, SpriteDraw& d) {
    float pixels = camera.pixelsPerUnit(ReferenceCanvas::size()) * view.scale;
    d.sprite = r.sprite;  // the draw's own string keeps its room from the last frame
    d.centre = view.canvasToWindow(camera.worldToCanvas({q.centre.x, q.centre.y, 0}));
    d.size = {q.size.x * pixels, q.size.y * pixels};
    d.angle = q.angle;
    d.flipX = q.flipX;
    d.flipY = q.flipY;
    d.color = r.color;
    d.frame = q.frame;
    d.sortingLayer = r.sortingLayer;
    d.sortingOrder = r.sortingOrder;
    d.worldPosition = r.gameObject()->transform.position();
    d.object = r.gameObject();
}

// A sprite in view with what orders it: layer, order, higher y first, then the one that went
// live first.
struct Placed {
    const SpriteRenderer* renderer;
    WorldQuad quad;
    float y;
};

bool drawnBefore(const Placed& a, const Placed& b) {
    const SpriteRenderer& ra = *a.renderer;
    const SpriteRenderer& rb = *b.renderer;
    if (ra.sortingLayer != rb.sortingLayer) return ra.sortingLayer < rb.sortingLayer;
    if (ra.sortingOrder != rb.sortingOrder) return ra.sortingOrder < rb.sortingOrder;
    if (a.y != b.y) return a.y > b.y;  // lower on the field stands in front
    return ra.liveSerial() < rb.liveSerial();
}

void collectWorld(const Camera& camera, const Viewport& view, std::vector<SpriteDraw>& out) {
    static thread_local std::vector<Placed> placed;  // keeps its room from frame to frame
    placed.clear();
    const DrawRegistry* registry = DrawRegistry::current();
    for (const SpriteRenderer* r : registry->sprites()) {
        WorldQuad q = placeSprite(*r);
        if (inView(q, camera)) placed.push_back({r, q, r->gameObject()->transform.position().y});
    }
    std::sort(placed.begin(), placed.end(), drawnBefore);
    out.resize(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
        fillSprite(*placed[i].renderer, placed[i].quad, camera, view, out[i]);
}

UiDraw uiItem(const GameObject& o, const Graphic& g, const Viewport& view) {
    UiBox box = uiBoxOf(o);
    UiDraw d;
    d.canvasCentre = {box.centreX, box.centreY};
    d.canvasSize = {box.width, box.height};
    d.centre = view.canvasToWindow(d.canvasCentre);
    d.size = {box.width * view.scale, box.height * view.scale};
    d.color = g.color;
    d.object = &o;
    if (const auto* image = dynamic_cast<const Image*>(&g)) {
        d.sprite = image->sprite;
        d.fillMethod = image->fillMethod;
        d.fillAmount = image->fillAmount;
        d.fillClockwise = image->fillClockwise;
    } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
        d.kind = UiDraw::Kind::Text;
        d.text = text->text;
        d.fontSize = static_cast<float>(text->fontSize) * view.scale;
        d.alignment = text->alignment;
    }
    ControlLook::apply(d, o, view);
    return d;
}

// Only behaviours can be graphics: other components are passed over without a cast.
void collectUi(const Viewport& view, std::vector<UiDraw>& out) {
    out.clear();
    static thread_local std::vector<GameObject*> order;  // keeps its room from frame to frame
    uiDrawOrder(order);
    for (const GameObject* o : order) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Behaviour* b = o->componentAt(i)->asBehaviour();
            if (!b || !b->isActiveAndEnabled()) continue;
            if (const auto* g = dynamic_cast<const Graphic*>(b))
                out.push_back(uiItem(*o, *g, view));
        }
    }
}

}  // namespace

DrawList buildDrawList(const Camera* camera, const Vec2& windowSize) {
    DrawList list;
    buildDrawList(camera, windowSize, list);
    return list;
}

void buildDrawList(const Camera* camera, const Vec2& windowSize, DrawList& list) {
    list.viewport = Viewport::fit(windowSize.x, windowSize.y);
    list.sprites.clear();
    list.ui.clear();
    if (!Runtime::exists() || list.viewport.scale <= 0) return;
    if (camera) collectWorld(*camera, list.viewport, list.sprites);
    collectUi(list.viewport, list.ui);
}

}  // namespace hg
