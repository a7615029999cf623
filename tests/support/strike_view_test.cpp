// What the player sees of the strike vehicles: the tank drives on the ground and it, its shells
// and its hits stay above the deploy bar; the bomber and the gust wait out of view until used.
#include <gtest/gtest.h>

#include "battle/level_generator.hpp"
#include "support/field_view.hpp"
#include "support/plane.hpp"
#include "support/tank.hpp"
#include "support/wind.hpp"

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

TEST_F(StrikeView, IdleBomberAndGustWaitOutOfViewUntilUsed) {
    enterLevel(45);
    auto outOfView = [this](const char* name) {
        for (float x : panPositions()) {
            panTo(x);
            EXPECT_FALSE(inView(picture(), name)) << name << " seen with the camera at " << x;
        }
    };
    outOfView("plane");
    outOfView("wind");

    GameObject::find("plane")->sendMessage("startMove");
    panTo(panPositions().front());
    physicsSteps(30);
    EXPECT_TRUE(inView(picture(), "plane")) << "the bomber flies over the house";
    Plane* bomber = GameObject::find("plane")->getComponent<Plane>();
    for (int step = 0; bomber->canmove && step < 2000; ++step) physicsSteps(1);
    ASSERT_FALSE(bomber->canmove);
    outOfView("plane");

    GameObject::find("wind")->sendMessage("startMove");
    panTo(panPositions().back());
    physicsSteps(60);
    EXPECT_TRUE(inView(picture(), "wind")) << "the gust leaves the enemy base";
    Wind* gust = GameObject::find("wind")->getComponent<Wind>();
    for (int step = 0; gust->canMove && step < 2000; ++step) physicsSteps(1);
    ASSERT_FALSE(gust->canMove);
    outOfView("wind");
}

}  // namespace
}  // namespace hg
