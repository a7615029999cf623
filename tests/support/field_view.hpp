#pragma once
// The real battle scene with its camera and interface, and what a frame draws of it: where the
// deploy bar begins, which sprites of the battlefield reach into it, which are in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/runtime.hpp"
#include "scenes/scene_registry.hpp"
#include "screens/panel_fade.hpp"

namespace hg::test {

class FieldView : public BattleTest {
protected:
    // Straight into battle `level`, as a level button does.
    void enterLevel(int level) {
        PanelFade::returnType = 3;
        data().cLevel = level;
        registerGameScenes(*runtime);
        runtime->loadSceneNow("Game");
        runtime->frame(1.0f / 60.0f);
    }

    static DrawList picture() { return buildDrawList(Camera::main(), ReferenceCanvas::size()); }

    // The canvas row where the deploy bar begins; the battlefield below it is the interface's.
    static float deployBarTop(const DrawList& list) {
        for (const UiDraw& d : list.ui) {
            const GameObject* o = d.object.get();
            if (o && o->name() == "deployBar") return d.centre.y - d.size.y * 0.5f;
        }
        ADD_FAILURE() << "no deploy bar drawn";
        return 0;
    }

    // The lowest canvas row a sprite covers, turned as it is drawn.
    static float bottomOf(const SpriteDraw& d) {
        float r = d.angle * 0.0174532925f;
        float halfHeight =
            0.5f * (std::fabs(d.size.x * std::sin(r)) + std::fabs(d.size.y * std::cos(r)));
        return d.centre.y + halfHeight;
    }

    // Whether a sprite belongs to the object `name` (a clone's suffix ignored) or lies under it.
    static bool drawnBy(const SpriteDraw& d, const std::string& name) {
        for (const GameObject* o = d.object.get(); o; o = o->parent()) {
            if (o->name().rfind(name, 0) == 0) return true;
        }
        return false;
    }

    // The sprites of `name` that reach into the deploy bar, by how many canvas pixels at most.
    static float reachIntoDeployBar(const DrawList& list, const std::string& name) {
        float top = deployBarTop(list);
        float deepest = 0;
        for (const SpriteDraw& d : list.sprites) {
            if (drawnBy(d, name)) deepest = std::max(deepest, bottomOf(d) - top);
        }
        return deepest;
    }

    static bool inView(const DrawList& list, const std::string& name) {
        return std::any_of(list.sprites.begin(), list.sprites.end(),
                           [&](const SpriteDraw& d) { return drawnBy(d, name); });
    }

    // Camera positions from the house end of the field to the enemy base's end, as panning
    // allows (the view may show 4.5 units beyond either base).
    static std::vector<float> panPositions() {
        Camera* camera = Camera::main();
        float half = camera->halfWidth(ReferenceCanvas::size());
        float lo = -7.5f - 4.5f + half, hi = 7.5f + 4.5f - half;
        std::vector<float> xs;
        for (int i = 0; i <= 4; ++i) xs.push_back(lo + (hi - lo) * static_cast<float>(i) / 4);
        return xs;
    }

    static void panTo(float x) {
        Transform& t = Camera::main()->gameObject()->transform;
        Vec3 at = t.position();
        t.setPosition({x, at.y, at.z});
    }

    static void physicsSteps(int n) {
        for (int i = 0; i < n; ++i) Runtime::current().frame(0.02f);
    }
};

}  // namespace hg::test
