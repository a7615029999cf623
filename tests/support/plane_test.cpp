/*
 * Tests the bomber's strike flight and the bombs it drops. A startMove message sets a strike off;
 * stepping the physics then flies the bomber, drops a bomb every 25 steps and turns it until
 * canmove goes false and it is parked out of view. Whole strikes run through flyStrike, while
 * dropBomb releases one bomb by hand at a chosen place. Results are read from the sounds played,
 * the clones in the scene and the positions that the explosion template's probe records.
 */
#include "support/plane.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/air_bomb.hpp"
#include "support/strike_field.hpp"

namespace hg {
namespace {

using test::Listener;

class PlaneTest : public test::StrikeTest {
protected:
    // Steps until the bomber has landed back at its start, then lets the last bombs fall.
    int flyStrike() {
        int n = 0;
        // The strike must already be under way, as a false canmove ends the loop at once. The cap
        // of 2000 steps stops the loop if the flight never ends.
        while (plane->canmove && n < 2000) {
            steps(1);
            ++n;
        }
        steps(100);
        return n;
    }
    GameObject* bombTemplate() const { return plane->airbomb.get(); }
    GameObject* dropBomb(const Vec3& where) {
        GameObject* bomb = runtime->instantiate(*bombTemplate(), where);
        // The template is kept kinematic, and its clone would hang in the air without this.
        bomb->getComponent<Rigidbody>()->setKinematic(false);
        return bomb;
    }
};

TEST_F(PlaneTest, TheFirstBombFallsOnThe25thStep) {
    EXPECT_EQ(at(plane), (Vec3{-40, 3.5f, 0})) << "waiting out of view";
    plane->gameObject()->sendMessage("startMove");
    EXPECT_EQ(at(plane), (Vec3{-12, 3.5f, 0})) << "the strike sets off from its start";
    EXPECT_EQ(sfx("plane"), 1);
    steps(24);
    EXPECT_EQ(clonesOf("airbomb"), 0);
    steps(1);
    ASSERT_EQ(clonesOf("airbomb"), 1);
    // 25 moves of 0.1 from -12 give -9.5.
    EXPECT_NEAR(at(plane).x, -12.0f + 25 * 0.1f, 1e-3f);
}

// Three turns a strike; the bomber ends one move off its start, facing the other way, and
// waits out of view; the next strike sets off from there in the opposite direction.
TEST_F(PlaneTest, AStrikeMakesThreeTurnsAndTheNextStartsTheOtherWay) {
    float setOff = -12.0f;
    for (int strike = 0; strike < 3; ++strike) {
        SCOPED_TRACE(strike);
        float startSpeed = plane->speed;
        int before = sfx("plane");
        plane->gameObject()->sendMessage("startMove");
        EXPECT_NEAR(at(plane).x, setOff, 1e-4f);
        flyStrike();
        EXPECT_FALSE(plane->canmove);
        EXPECT_EQ(sfx("plane") - before, 1 + 3) << "the start and three turns";
        EXPECT_EQ(plane->nTime, 0);
        EXPECT_EQ(plane->speed, -startSpeed);
        EXPECT_EQ(at(plane), (Vec3{-40, 3.5f, 0})) << "waiting out of view";
        // After the first strike the speed is -0.1, so the second starts at -12.1; after the
        // second it is 0.1 and the third starts at -11.9.
        setOff = -12.0f + plane->speed;
    }
}

TEST_F(PlaneTest, ThePictureFacesTheWayTheBomberFlies) {
    auto* picture = plane->gameObject()->transform.find("body")->getComponent<SpriteRenderer>();
    plane->gameObject()->sendMessage("startMove");
    int legs = 0;
    float lastX = at(plane).x;
    for (int n = 0; n < 2000 && plane->canmove; ++n) {
        steps(1);
        float x = at(plane).x;
        if (!plane->canmove) break;  // parked: the jump back is no flight
        EXPECT_EQ(picture->flipX, x < lastX) << "step " << n;
        // Counts changes of direction: even while flying right, odd while flying left. The first
        // turn left meets an even count and makes it 1, and the next turn right makes it 2.
        if ((x < lastX) != (legs % 2 == 1)) ++legs;
        lastX = x;
    }
    EXPECT_GE(legs, 2);  // it flew out and back
}

TEST_F(PlaneTest, EveryBombLandsInTheHouseZoneAndBlastsShowOnlyAwayFromTheHouse) {
    plane->gameObject()->sendMessage("startMove");
    flyStrike();
    EXPECT_EQ(sfx("explosion"), 9) << "a bomb every 25 steps over the strike";
    // The probe notes a clone as it is enabled, so blasts hidden near the house are in this list
    // too.
    ASSERT_EQ(blasts.size(), 9u);
    int shown = 0;
    for (const Vec3& b : blasts) {
        EXPECT_GE(b.x, -12.2f);
        EXPECT_LE(b.x, -4.5f);
        EXPECT_LT(b.y, 0.5f) << "on the ground";
        shown += b.x >= -7.5f + 1.0f ? 1 : 0;
    }
    EXPECT_EQ(clonesOf("airbomb"), 0) << "every bomb burst";
    EXPECT_EQ(clonesOf("explode"), shown) << "blasts over or behind the house are hidden";
    EXPECT_GT(shown, 0);
    steps(61);
    EXPECT_EQ(clonesOf("explode"), 0) << "blasts last 1.2 s";
    EXPECT_EQ(log::errorCount(), 0);
}

TEST_F(PlaneTest, ASecondStartDuringAStrikeOnlyReplaysTheSound) {
    plane->gameObject()->sendMessage("startMove");
    steps(60);
    Vec3 where = at(plane);
    plane->gameObject()->sendMessage("startMove");
    EXPECT_EQ(at(plane), where);
    // Turns play the same sound, so 2 also requires that no turn came within the first 60 steps.
    EXPECT_EQ(sfx("plane"), 2);
    flyStrike();
    EXPECT_EQ(sfx("explosion"), 9);
    EXPECT_EQ(plane->speed, -0.1f);
}

TEST_F(PlaneTest, ABombHurtsZombiesWithinHalfAUnitEvenWhereNoBlastShows) {
    Listener* nearZombie = standIn("enemy", -9.6f);
    // The far zombie stands 1.6 from the bomb and stays unhurt; the hero is only 0.1 away and is
    // spared by its Player tag.
    Listener* farZombie = standIn("enemy", -8.0f);
    Listener* hero = standIn("Player", -9.7f);
    dropBomb({-9.6f, 1.5f, 0});
    steps(100);
    EXPECT_EQ(nearZombie->hurts, std::vector<int>{50});
    EXPECT_TRUE(farZombie->hurts.empty());
    EXPECT_TRUE(hero->hurts.empty());
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(clonesOf("explode"), 0) << "behind the house's x + 1: hidden";
    EXPECT_EQ(sfx("explosion"), 1);
}

TEST_F(PlaneTest, ABombOnAnythingButTheGroundDoesNotBurst) {
    box(object("roof", {-3, 1, 0}), {0, 0, 0}, {2, 0.2f, 2}, physics::Layer::Default);
    Listener* zombie = standIn("enemy", -3.0f);
    GameObject* bomb = dropBomb({-3, 2.5f, 0});
    steps(100);
    EXPECT_FALSE(bomb->isDestroyed());
    EXPECT_EQ(sfx("explosion"), 0);
    EXPECT_TRUE(zombie->hurts.empty());
    EXPECT_TRUE(blasts.empty());
}

TEST_F(PlaneTest, ABombWithoutAHouseRemovesItself) {
    runtime->destroy(house);
    steps(1);
    GameObject* bomb = dropBomb({0, 2, 0});
    Handle<GameObject> handle(bomb);
    // In two steps, 0.04 s, the bomb can hardly fall from height 2, so its disappearance is not a
    // landing.
    steps(2);
    EXPECT_FALSE(handle);
    EXPECT_EQ(sfx("explosion"), 0);
}

}  // namespace
}  // namespace hg
