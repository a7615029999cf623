// What the player sees of debris: the pieces of dead heroes, dead zombies and the fallen house
// land on the ground and never reach into the deploy bar below the field.
#include <gtest/gtest.h>

#include <string>

#include "platform/random.hpp"
#include "support/field_view.hpp"
#include "units/debris.hpp"

namespace hg {
namespace {

using DebrisView = test::FieldView;

TEST_F(DebrisView, UnitDebrisLandsOnTheGroundAboveTheDeployBar) {
    enterLevel(45);
    GameObject* templates = GameObject::find("templates");
    float deepest = 0, lowest = 0;
    for (int burst = 0; burst < 40; ++burst) {
        Random::seed(static_cast<std::uint64_t>(burst) + 1);
        const char* kind = burst % 2 == 0 ? "heropieces" : "zombiepieces";
        float x = -6.0f + static_cast<float>(burst % 10) * 1.3f;
        GameObject* debris = runtime->instantiate(*templates->child(kind), {x, 0, 0});
        debris->sendMessage("explode");
        Handle<GameObject> alive(debris);
        for (int frame = 0; alive && frame < 200; ++frame) {
            runFor(1.0 / 60.0);
            deepest = std::max(deepest, reachIntoDeployBar(picture(), kind));
            if (!alive) break;
            for (int p = 1; p <= 5; ++p)
                lowest = std::min(lowest,
                                  debris->child("p" + std::to_string(p))->transform.position().y);
        }
        EXPECT_FALSE(alive) << kind << " goes after 2 s";
    }
    EXPECT_LE(deepest, 0.5f) << "canvas pixels into the deploy bar";
    EXPECT_GT(lowest, -0.3f) << "the pieces rest on the ground";
}

TEST_F(DebrisView, TheFallenHouseLandsOnTheGroundAboveTheDeployBar) {
    enterLevel(45);
    GameObject* debris = GameObject::find("housedestroy");
    debris->getComponent<houseCrisp>()->setEnabled(true);  // what the falling house does
    Handle<GameObject> alive(debris);
    float deepest = 0;
    for (int frame = 0; alive && frame < 200; ++frame) {
        runFor(1.0 / 60.0);
        deepest = std::max(deepest, reachIntoDeployBar(picture(), "housedestroy"));
    }
    EXPECT_FALSE(alive);
    EXPECT_LE(deepest, 0.5f) << "canvas pixels into the deploy bar";
}

}  // namespace
}  // namespace hg
