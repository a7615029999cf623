/*
 * Changes a random scene step by step and checks the draw list, which is reused from frame to
 * frame, against two references. The first is an independent walk of the scene that collects the
 * live sprites and sorts them into draw order; the second is a list built after every kept chain
 * has been marked stale. The walk checks against the transforms themselves but skips the angle of
 * animated sprites, which the second comparison covers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/anim/temp_assets.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/draw_registry.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace hg {
namespace {

// What a plain walk of the scenes finds of a live sprite, read through the transforms' own
// accessors.
struct Walked {
    ObjectHandle object;
    const SpriteRenderer* renderer;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool animated;  // a live animator on it or above it turns it further
};

// Starts at the object itself and climbs to the root, because an animator on an ancestor turns the
// sprites below it too. A disabled animator does not count.
bool animated(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        const Animator* a = p->getComponent<Animator>();
        if (a && a->isActiveAndEnabled()) return true;
    }
    return false;
}

// Returns at an inactive object without visiting its children, as none of them can be live either.
// An object with several live sprite renderers gives one entry for each.
void walk(const GameObject& o, std::vector<Walked>& out) {
    if (!o.activeInHierarchy()) return;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        auto* r = dynamic_cast<const SpriteRenderer*>(o.componentAt(i));
        if (!r || !r->isActiveAndEnabled()) continue;
        out.push_back({&o, r, o.transform.position(), o.transform.rotation(),
                       o.transform.lossyScale(), animated(o)});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.childAt(i), out);
}

// Every live sprite in draw order; the camera of these scenes sees them all.
std::vector<Walked> walkedInDrawOrder(const Scene& scene) {
    std::vector<Walked> out;
    for (std::size_t i = 0; i < scene.rootCount(); ++i) walk(*scene.rootAt(i), out);
    // Lower layers come first, then lower orders, then higher y: at equal layer and order, a
    // sprite at y 5 is listed before one at y 2. The serial settles what is still equal; std::sort
    // does not keep the order of equal entries, so without it ties could come out either way.
    std::sort(out.begin(), out.end(), [](const Walked& a, const Walked& b) {
        if (a.renderer->sortingLayer != b.renderer->sortingLayer)
            return a.renderer->sortingLayer < b.renderer->sortingLayer;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.position.y != b.position.y) return a.position.y > b.position.y;
        return a.renderer->liveSerial() < b.renderer->liveSerial();
    });
    return out;
}

// The sizes are asserted first because the loop indexes both lists by the same position. pixels is
// the number of screen pixels per world unit.
void expectSameAsWalk(const DrawList& list, const std::vector<Walked>& walked, float pixels,
                      int step) {
    ASSERT_EQ(list.sprites.size(), walked.size()) << "step " << step;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        const SpriteDraw& d = list.sprites[i];
        const Walked& w = walked[i];
        SCOPED_TRACE("step " + std::to_string(step) + ", sprite " + std::to_string(i));
        // If the objects differ, the two lists are out of step and comparing the remaining fields
        // would only add noise, so this one stops the check.
        ASSERT_EQ(d.object, w.object);
        EXPECT_EQ(d.worldPosition.x, w.position.x);
        EXPECT_EQ(d.worldPosition.y, w.position.y);
        EXPECT_EQ(d.worldPosition.z, w.position.z);
        if (!w.animated) {
            EXPECT_FLOAT_EQ(d.angle, w.rotation.zDegrees());
        }
        // A mirrored scale and the sprite's own flip cancel out: flipX set on a sprite with scale
        // x -1 is drawn unflipped.
        EXPECT_EQ(d.flipX, w.renderer->flipX != (w.scale.x < 0));
        EXPECT_EQ(d.flipY, w.renderer->flipY != (w.scale.y < 0));
        // The sign of the scale has gone into the flip, so only its magnitude counts here: size 2
        // at scale -1.5 gives 3 units, times pixels.
        EXPECT_FLOAT_EQ(d.size.x, w.renderer->size.x * std::fabs(w.scale.x) * pixels);
        EXPECT_FLOAT_EQ(d.size.y, w.renderer->size.y * std::fabs(w.scale.y) * pixels);
    }
}

// The list as built with nothing kept from earlier frames: every chain made again.
DrawList builtAfresh(const Camera& camera) {
    // This also renews the chains that later frames build on, so calling it after every step would
    // leave no older kept state to test.
    for (SpriteChain& c : DrawRegistry::current()->chains()) c.stale = true;
    return buildDrawList(&camera, {1280, 720});
}

void expectSameDraws(const DrawList& kept, const DrawList& fresh, int step) {
    ASSERT_EQ(kept.sprites.size(), fresh.sprites.size()) << "step " << step;
    for (std::size_t i = 0; i < kept.sprites.size(); ++i) {
        const SpriteDraw& a = kept.sprites[i];
        const SpriteDraw& b = fresh.sprites[i];
        SCOPED_TRACE("step " + std::to_string(step) + ", sprite " + std::to_string(i));
        EXPECT_EQ(a.object, b.object);
        EXPECT_EQ(a.sprite, b.sprite);
        // Exact equality is right here, as both lists come from the same frame and should go
        // through the same arithmetic, animation included.
        EXPECT_EQ(a.centre.x, b.centre.x);
        EXPECT_EQ(a.centre.y, b.centre.y);
        EXPECT_EQ(a.size.x, b.size.x);
        EXPECT_EQ(a.size.y, b.size.y);
        EXPECT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.flipX, b.flipX);
        EXPECT_EQ(a.flipY, b.flipY);
    }
}

// A random scene of nested objects, most of them drawn, some animated (a clip that turns and
// shifts), changed a little between frames.
class RandomScene {
public:
    explicit RandomScene(unsigned seed) : rng_(seed) {
        assets_.write("anim/sway.json", R"({"states": [{"name": "sway", "length": 1, "keys": [
            {"time": 0, "x": 0.5, "y": 0.25, "angle": 10},
            {"time": 0.5, "x": -0.5, "y": 0, "angle": -20}]}]})");
        // The camera's object is not put in objects_, so change() cannot pick it to move, switch
        // off or destroy.
        GameObject* o = rt.createObject("Main Camera");
        o->transform.setLocalPosition({0, 0, -10});
        camera = o->addComponent<Camera>();
        camera->orthographicSize = 1000;  // sees every sprite the changes can carry
        // The first call finds no live object and so makes a root; later ones may hang their
        // object under an earlier one, which gives chains of varying depth.
        for (int i = 0; i < 40; ++i) add(randomLive());
    }

    // Makes one random change with equal chances for the twelve kinds. Some do nothing, such as
    // switching the renderer of an object that has none. When everything has been destroyed, a new
    // root is added so that the scene can grow again.
    void change() {
        GameObject* o = randomLive();
        if (!o) {
            add(nullptr);
            return;
        }
        switch (pick(12)) {
            case 0:
                o->transform.setLocalPosition(randomPoint());
                break;
            case 1:
                o->transform.setLocalRotation(randomTurn());
                break;
            case 2:
                o->transform.setLocalScale({randomScale(), randomScale(), 1});
                break;
            case 3:
                o->transform.setPosition(randomPoint());
                break;
            case 4:
                o->transform.translate(randomPoint() * 0.1f);
                break;
            case 5:
                o->setParent(pick(4) == 0 ? nullptr : randomLive(), pick(2) == 0);
                break;
            case 6:
                o->setActive(!o->activeSelf());
                break;
            case 7:
                if (auto* r = o->getComponent<SpriteRenderer>()) r->setEnabled(!r->enabled());
                break;
            case 8:
                rt.destroy(o);
                break;
            case 9:
                o->addComponent<Animator>("sway");
                break;
            case 10:
                if (auto* a = o->getComponent<Animator>()) a->setEnabled(!a->enabled());
                break;
            default:
                objects_.push_back(rt.instantiate(*o, randomPoint()));
                break;
        }
    }

private:
    // Members are built in order of declaration and destroyed in reverse, so the clip's folder
    // also outlives the runtime. Moving this below rt would break both.
    test::TempAssets assets_;  // before the runtime, which reads the clip

public:
    Runtime rt;
    Camera* camera = nullptr;

private:
    // Gives 0 to n - 1, both included, so n must be at least 1; pick(4) == 0 is true one time in
    // four.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    Vec3 randomPoint() { return {between(-20, 20), between(-20, 20), 0}; }
    Quat randomTurn() { return Quat::fromAxisAngle({0, 0, 1}, between(-180, 180)); }
    // One in four is negative, to exercise mirroring. The magnitude stays at 0.5 or more, so no
    // sprite collapses to zero size.
    float randomScale() { return (pick(4) == 0 ? -1.0f : 1.0f) * between(0.5f, 1.5f); }

    GameObject* randomLive() {
        // Destroyed objects leave empty handles behind; they are dropped before picking, so the
        // result is live or, with none left, null.
        std::erase_if(objects_, [](const ObjectHandle& h) { return !h; });
        if (objects_.empty()) return nullptr;
        return objects_[static_cast<std::size_t>(pick(static_cast<int>(objects_.size())))].get();
    }

    void add(GameObject* parent) {
        GameObject* o = rt.createObject("thing", pick(3) == 0 ? nullptr : parent);
        o->transform.setLocalPosition(randomPoint());
        o->transform.setLocalRotation(randomTurn());
        o->transform.setLocalScale({randomScale(), randomScale(), 1});
        // About a quarter of the objects get no sprite, so chains also run through objects that
        // are not drawn themselves.
        if (pick(4) != 0) {
            auto* r = SpriteRenderer::addTo(*o, "s" + std::to_string(objects_.size()),
                                            {between(0.2f, 2), between(0.2f, 2)}, pick(3));
            // Only two values, so many sprites tie and the order between them falls to y.
            r->sortingOrder = pick(2);
            r->pivot = {between(0, 1), between(0, 1)};
            r->flipX = pick(2) == 0;
        }
        objects_.push_back(o);
    }

    std::mt19937 rng_;
    std::vector<ObjectHandle> objects_;
};

// The draw list keeps world frames from frame to frame and reads a sprite's transforms again
// only when one of them changed: after moves, turns, scalings, reparenting, switching on and
// off, animators added and switched, clones and removals it must still list what a plain walk
// of the scenes finds, and equal the list built with nothing kept.
TEST(DrawListKeptFrames, EqualAPlainWalkAndAFreshBuildThroughRandomChanges) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomScene scene(seed);
        const Camera& camera = *scene.camera;
        DrawList list;  // reused, as the window reuses its list
        buildDrawList(&camera, {1280, 720}, list);
        // Read after the first build, which fills in the viewport. Camera and window size stay the
        // same through the loop, so one value serves every step.
        float pixels = camera.pixelsPerUnit(ReferenceCanvas::size()) * list.viewport.scale;
        for (int step = 0; step < 120; ++step) {
            for (int i = 0; i < 4; ++i) scene.change();
            // The frame runs between the changes and the build, so the list and the walk both see
            // the scene as the frame left it, with the animators moved on.
            scene.rt.frame(1.0f / 60.0f);
            buildDrawList(&camera, {1280, 720}, list);
            const Scene& world = *camera.gameObject()->scene();
            // An ASSERT inside a helper only leaves that helper; this wrapper ends the test at the
            // first bad step instead of running on.
            ASSERT_NO_FATAL_FAILURE(expectSameAsWalk(list, walkedInDrawOrder(world), pixels, step));
            // True at steps 9, 19 and so on up to 119, so chains are kept over ten frames and
            // forty changes before they are compared and made again.
            if (step % 10 == 9) {
                ASSERT_NO_FATAL_FAILURE(expectSameDraws(list, builtAfresh(camera), step));
            }
        }
    }
}

}  // namespace
}  // namespace hg
