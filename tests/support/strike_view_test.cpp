// What the player sees of the strike vehicles: the tank drives on the ground and it, its shells
// and its hits stay above the deploy bar.
#include <gtest/gtest.h>

#include "battle/level_generator.hpp"
#include "support/field_view.hpp"
#include "support/tank.hpp"

namespace hg {
namespace {

using StrikeView = test::FieldView;

TEST_F(StrikeView, TheTankDrivesOnTheGroundAboveTheDeployBarItsFireToo) {
    enterLevel(45);  // no waves: only the zombies placed here
    auto* waves = GameObject::find("enemy")->getComponent<LevelGenerator>();
    for (float x : {-4.0f, -1.0f, 1.5f, 3.5f}) {
        GameObject* zombie = waves->createZombie(1);
        zombie->transform.setPosition({x, 0, 0});
    }
    GameObject* tank = GameObject::find("tank");
    tank->transform.setPosition({-6, 0, 0});  // as the "s2" button does
    tank->sendMessage("startMove");
    Tank* drive = tank->getComponent<Tank>();
    float deepest = 0, lowest = 0;
    int shots = 0;
    for (int step = 0; drive->canMove && step < 4000; ++step) {
        physicsSteps(1);
        if (drive->canMove) lowest = std::min(lowest, tank->transform.position().y);
        DrawList frame = picture();
        for (const char* part : {"tanksmoke", "tankfire", "tankhit"})
            deepest = std::max(deepest, reachIntoDeployBar(frame, part));
        shots += inView(frame, "tankhit") ? 1 : 0;
    }
    EXPECT_FALSE(drive->canMove) << "it reached its end point";
    EXPECT_GT(shots, 0) << "it met the zombies on its way";
    EXPECT_EQ(lowest, 0.0f) << "on the ground all the way";
    EXPECT_LE(deepest, 0.5f) << "canvas pixels into the deploy bar";
}

}  // namespace
}  // namespace hg
