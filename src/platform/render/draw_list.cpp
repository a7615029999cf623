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

// An object's world position, rotation and scale, folded from the root down with the same
// arithmetic as Transform's accessors (so the values are equal), each ancestor read once.
struct WorldFrame {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

void descend(WorldFrame& f, const Transform& child) {
    f.position = f.position + f.rotation.rotate(child.localPosition().scaled(f.scale));
    f.rotation = f.rotation * child.localRotation();
    f.scale = f.scale.scaled(child.localScale());
}

// The world frame of a sprite's object and the animator that moves it (its own object's or the
// nearest ancestor's) with where that animator's object stands; animator is nullptr when none
// is live.
struct SpriteFrames {
    WorldFrame object;
    const Animator* animator = nullptr;
    Vec3 animatedAt;
};

// Folds a chain of transforms, the sprite's own first and the root's last, into the world frame
// of the first, noting the world position of every level on the way.
WorldFrame foldChain(const Transform* const* chain, int depth, Vec3* positions) {
    const Transform& root = *chain[depth - 1];
    WorldFrame f{root.localPosition(), root.localRotation(), root.localScale()};
    positions[depth - 1] = f.position;
    for (int i = depth - 2; i >= 0; --i) {
        descend(f, *chain[i]);
        positions[i] = f.position;
    }
    return f;
}

// The nearest of the chain's animators that is live, the sprite's own object's first.
SpriteFrames withAnimator(const WorldFrame& object, const Animator* const* animators,
                          const Vec3* positions, int depth) {
    SpriteFrames out;
    out.object = object;
    for (int i = 0; i < depth; ++i) {
        if (animators[i] && animators[i]->isActiveAndEnabled()) {
            out.animator = animators[i];
            out.animatedAt = positions[i];
            break;
        }
    }
    return out;
}

constexpr int kDeepest = 32;  // hierarchies deeper than this are read through the accessors

SpriteFrames framesThroughAccessors(const GameObject& o) {
    SpriteFrames out;
    out.object = {o.transform.position(), o.transform.rotation(), o.transform.lossyScale()};
    for (const GameObject* q = &o; q && !out.animator; q = q->parent()) {
        const Animator* a = q->getComponent<Animator>();
        if (a && a->isActiveAndEnabled()) out.animator = a;
    }
    if (out.animator) out.animatedAt = out.animator->gameObject()->transform.position();
    return out;
}

// Walks from the object up to its root, each ancestor read once.
SpriteFrames framesOf(const GameObject& o) {
    const Transform* chain[kDeepest];
    const Animator* animators[kDeepest];
    int depth = 0;
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (depth == kDeepest) return framesThroughAccessors(o);
        chain[depth] = &p->transform;
        animators[depth++] = p->getComponent<Animator>();
    }
    Vec3 positions[kDeepest];
    WorldFrame object = foldChain(chain, depth, positions);
    return withAnimator(object, animators, positions, depth);
}

// Notes the sprite's transforms and animators, or that its hierarchy is too deep to note.
void makeChain(GameObject& o, SpriteChain& c) {
    c.object = &o;
    c.stale = false;
    c.depth = 0;
    int depth = 0;
    for (GameObject* p = &o; p; p = p->parent()) {
        if (depth == SpriteChain::kDepth) return;
        c.transforms[depth] = &p->transform;
        c.animators[depth] = p->getComponent<Animator>();
        c.watchSlots[depth++] = TransformWatch::slotOf(*p);
    }
    c.depth = depth;
}

bool chainChanged(const SpriteChain& c) {
    for (int i = 0; i < c.depth; ++i) {
        if (TransformWatch::changed(c.watchSlots[i])) return true;
    }
    return false;
}

void refold(SpriteChain& c) {
    WorldFrame f = foldChain(c.transforms, c.depth, c.levelPositions);
    c.position = f.position;
    c.rotation = f.rotation;
    c.scale = f.scale;
}

// From the kept chain, whose frames are folded again only when one of its transforms changed.
SpriteFrames framesOf(GameObject& o, SpriteChain& c) {
    if (c.stale) {
        makeChain(o, c);
        if (c.depth > 0) refold(c);
    } else if (chainChanged(c)) {
        refold(c);
    }
    if (c.depth == 0) return framesOf(o);
    WorldFrame object{c.position, c.rotation, c.scale};
    return withAnimator(object, c.animators, c.levelPositions, c.depth);
}

// A sprite in world terms: the centre of its rectangle, size and turn.
struct WorldQuad {
    Vec2 centre;
    Vec2 size;
    float angle = 0;
    bool flipX = false, flipY = false;
    int frame = 0;
};

WorldQuad placeSprite(const SpriteRenderer& r, const SpriteFrames& frames) {
    const Vec3& pos = frames.object.position;
    const Vec3& scale = frames.object.scale;
    WorldQuad q;
    q.flipX = r.flipX != (scale.x < 0);
    q.flipY = r.flipY != (scale.y < 0);
    q.size = {r.size.x * std::fabs(scale.x), r.size.y * std::fabs(scale.y)};
    q.angle = frames.object.rotation.zDegrees();
    float px = q.flipX ? 1 - r.pivot.x : r.pivot.x;
    float py = q.flipY ? 1 - r.pivot.y : r.pivot.y;
    Vec2 toCentre = turn({(0.5f - px) * q.size.x, (0.5f - py) * q.size.y}, q.angle);
    q.centre = {pos.x + toCentre.x, pos.y + toCentre.y};
    const Animator* anim = frames.animator;
    if (!anim) return q;
    // The pose turns the drawing about the animated object and shifts it, facing as it faces.
    Pose pose = anim->pose();
    float mirror = q.flipX ? -1.0f : 1.0f;
    const Vec3& about = frames.animatedAt;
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

// A sprite in view, placed.
struct Placed {
    const SpriteRenderer* renderer;
    WorldQuad quad;
    Vec3 position;  // where its object stands
    ObjectHandle object;
};

// What orders a placed sprite, copied out small so that sorting moves little: layer, order,
// higher y first, then the one that went live first.
struct DrawKey {
    int layer;
    int order;
    float y;
    std::uint32_t placed;  // its index among the placed sprites
    std::uint64_t serial;
};

bool drawnBefore(const DrawKey& a, const DrawKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.y != b.y) return a.y > b.y;  // lower on the field stands in front
    return a.serial < b.serial;
}

void fillSprite(const Placed& p, const Camera& camera, const Viewport& view, SpriteDraw& d) {
    const SpriteRenderer& r = *p.renderer;
    const WorldQuad& q = p.quad;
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
    d.worldPosition = p.position;
    d.object = p.object;
}

// Live sprites lie scattered in memory and a frame's painting pushes them out of the caches, so
// what the loop reads of the sprites just ahead is asked for early: their renderers and what
// their chains point to, all known from the dense chains without waiting for any of them.
constexpr std::size_t kAhead = 12;

void prefetchLines(const void* at, std::size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (std::size_t o = 0; o < bytes; o += 64) __builtin_prefetch(p + o);
    __builtin_prefetch(p + bytes - 1);
}

void prefetchAhead(const std::vector<SpriteRenderer*>& live, const std::vector<SpriteChain>& chains,
                   std::size_t i) {
    if (i + kAhead >= live.size()) return;
    prefetchLines(live[i + kAhead], sizeof(SpriteRenderer));
    const SpriteChain& c = chains[i + kAhead];
    bool moved = chainChanged(c);
    for (int l = 0; l < c.depth; ++l) {
        if (moved) prefetchLines(c.transforms[l], sizeof(Transform));
        if (c.animators[l]) prefetchLines(c.animators[l], sizeof(Animator));
    }
}

void collectWorld(const Camera& camera, const Viewport& view, std::vector<SpriteDraw>& out) {
    static thread_local std::vector<Placed> placed;  // these keep their room from frame to frame
    static thread_local std::vector<DrawKey> keys;
    placed.clear();
    keys.clear();
    DrawRegistry* registry = DrawRegistry::current();
    const std::vector<SpriteRenderer*>& live = registry->sprites();
    std::vector<SpriteChain>& chains = registry->chains();
    for (std::size_t i = 0; i < live.size(); ++i) {
        prefetchAhead(live, chains, i);
        const SpriteRenderer* r = live[i];
        SpriteFrames frames = framesOf(*r->gameObject(), chains[i]);
        WorldQuad q = placeSprite(*r, frames);
        if (!inView(q, camera)) continue;
        const Vec3& at = frames.object.position;
        keys.push_back({r->sortingLayer, r->sortingOrder, at.y,
                        static_cast<std::uint32_t>(placed.size()), r->liveSerial()});
        placed.push_back({r, q, at, chains[i].object});
    }
    TransformWatch::clearMarks();  // every live sprite has seen them
    std::sort(keys.begin(), keys.end(), drawnBefore);
    out.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        fillSprite(placed[keys[i].placed], camera, view, out[i]);
}

// Fills `d` for a graphic; every field is set, and its strings keep their room.
void uiItem(const GameObject& o, const Graphic& g, const Viewport& view, UiDraw& d) {
    UiBox box = uiBoxOf(o);
    d.canvasCentre = {box.centreX, box.centreY};
    d.canvasSize = {box.width, box.height};
    d.centre = view.canvasToWindow(d.canvasCentre);
    d.size = {box.width * view.scale, box.height * view.scale};
    d.color = g.color;
    d.object = &o;
    d.kind = UiDraw::Kind::Quad;
    d.sprite.clear();
    d.fillMethod = Image::FillMethod::None;
    d.fillAmount = 1;
    d.fillClockwise = true;
    d.text.clear();
    d.fontSize = 0;
    d.alignment = Text::Align::Centre;
    if (g.kind() == ComponentKind::Image) {
        const auto& image = static_cast<const Image&>(g);
        d.sprite = image.sprite;
        d.fillMethod = image.fillMethod;
        d.fillAmount = image.fillAmount;
        d.fillClockwise = image.fillClockwise;
    } else {
        const auto& text = static_cast<const Text&>(g);
        d.kind = UiDraw::Kind::Text;
        d.text = text.text;
        d.fontSize = static_cast<float>(text.fontSize) * view.scale;
        d.alignment = text.alignment;
    }
    ControlLook::apply(d, o, view);
}

// The graphics are the images and texts, told by their kind numbers. The items of the last
// frame are written over, so that their strings keep their room.
void collectUi(const Viewport& view, std::vector<UiDraw>& out) {
    static thread_local std::vector<GameObject*> order;  // keeps its room from frame to frame
    uiDrawOrder(order);
    std::size_t count = 0;
    for (const GameObject* o : order) {
        // The kinds an object has are known without reading its components.
        if (!o->getComponent<Image>() && !o->getComponent<Text>()) continue;
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const Component* c = o->componentAt(i);
            ComponentKind kind = c->kind();
            if (kind != ComponentKind::Image && kind != ComponentKind::Text) continue;
            if (!c->isActiveAndEnabled()) continue;
            if (count == out.size()) out.emplace_back();
            uiItem(*o, *static_cast<const Graphic*>(c), view, out[count++]);
        }
    }
    out.resize(count);
}

}  // namespace

DrawList buildDrawList(const Camera* camera, const Vec2& windowSize) {
    DrawList list;
    buildDrawList(camera, windowSize, list);
    return list;
}

void buildDrawList(const Camera* camera, const Vec2& windowSize, DrawList& list) {
    list.viewport = Viewport::fit(windowSize.x, windowSize.y);
    if (!Runtime::exists() || list.viewport.scale <= 0) {
        list.sprites.clear();
        list.ui.clear();
        return;
    }
    if (camera)
        collectWorld(*camera, list.viewport, list.sprites);
    else
        list.sprites.clear();
    collectUi(list.viewport, list.ui);
}

}  // namespace hg
