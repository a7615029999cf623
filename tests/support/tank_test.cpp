/*
 * Steps a battle with the support tank in it and checks the tank's path, its sounds, its single
 * hit on the base, and the damage done by its touch and its shell. A test calls the tank by
 * message, runs fixed steps until canMove drops or enough ground is covered, then reads what the
 * base and the Listener objects have recorded. Setting isLock marks the base as fallen, before the
 * call or during the drive, and the tank must then do no damage.
 */
#include "support/tank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "support/strike_field.hpp"

namespace hg {
namespace {

using test::Listener;

class TankTest : public test::StrikeTest {
protected:
    // What the "s2" button does: the tank to (-6, 0, 0), then "startMove".
    void callTank() {
        tank->gameObject()->transform.setPosition({-6, 0, 0});
        tank->gameObject()->sendMessage("startMove");
    }
    // Steps until the tank parks; returns the steps taken and the lowest height it reached.
    int driveToEnd(float* lowest = nullptr) {
        int n = 0;
        float low = at(tank).y;
        // A full drive takes about 3000 steps, so the limit of 5000 only ends the loop when the
        // tank fails to park.
        while (tank->canMove && n < 5000) {
            steps(1);
            ++n;
            // canMove is tested again because the step may have just parked the tank, and the
            // parking spot is not part of the drive.
            if (tank->canMove && at(tank).y < low) low = at(tank).y;
        }
        if (lowest) *lowest = low;
        return n;
    }
};

TEST_F(TankTest, ItDrivesFromTheHouseToThreeShortOfTheBaseAndHitsTheBaseOnce) {
    EXPECT_EQ(at(tank), (Vec3{-40, 0, 0}));
    callTank();
    EXPECT_EQ(at(tank), (Vec3{-7.5f, 0, 0})) << "from the house's x";
    EXPECT_EQ(tank->endPos, 7.5f - 3.0f);
    EXPECT_TRUE(tank->canMove);
    EXPECT_EQ(sfx("tank"), 1);
    steps(100);
    EXPECT_NEAR(at(tank).x, -7.5f + 100 * 0.004f, 1e-3f);
    float lowest = 0;
    int n = driveToEnd(&lowest);
    // The drive covers 12 units at 0.004 a step, which is 3000 steps, 100 of them already taken.
    // The tolerance of 3 leaves room for rounding added up over that many float moves.
    EXPECT_NEAR(n + 100, (4.5f + 7.5f) / 0.004f, 3.0f);
    EXPECT_EQ(lowest, 0.0f) << "on the ground all the way, past x = -2 too";
    EXPECT_EQ(at(tank), (Vec3{-40, 0, 0})) << "parked out of sight";
    EXPECT_EQ(bar->names, std::vector<std::string>{"tank"});
    EXPECT_EQ(stops("tank"), 1);
    steps(50);
    EXPECT_EQ(bar->names.size(), 1u) << "one hit per drive";
    EXPECT_EQ(log::errorCount(), 0);
}

TEST_F(TankTest, AfterTheBaseHasFallenItOnlyParksAndStopsItsSound) {
    callTank();
    // The lock is set after the start, so the tank has to notice it on arrival and not only when
    // it is called.
    data().isLock = true;
    driveToEnd();
    EXPECT_EQ(at(tank), (Vec3{-40, 0, 0}));
    EXPECT_TRUE(bar->names.empty());
    EXPECT_EQ(stops("tank"), 1);
}

TEST_F(TankTest, ACallWhileDrivingPutsItBackAtTheHouseAndStartsAgain) {
    callTank();
    steps(500);
    // 500 steps bring the tank to about -5.5, beyond the -6 where callTank puts it, so the second
    // call has to move it back.
    ASSERT_GT(at(tank).x, -6.0f);
    callTank();
    EXPECT_EQ(at(tank).x, -7.5f);
    EXPECT_TRUE(tank->canMove);
    EXPECT_EQ(sfx("tank"), 2);
    int n = driveToEnd();
    EXPECT_NEAR(n, 3000.0f, 3.0f) << "the whole drive again";
    EXPECT_EQ(bar->names.size(), 1u);
}

// A touched zombie takes one random hit of 100..299, and the shell's 500 more exactly when the
// shell (2 or 3 ahead of the tank) lands within 0.5 of it; anything not tagged "enemy" is left.
TEST_F(TankTest, EachZombieItTouchesTakesOneHitAndTheShellWhenItLandsNearIt) {
    int withShell = 0;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        freshBattle();
        // Seeding follows freshBattle, so draws made while the battle is rebuilt cannot shift the
        // sequence under test.
        Random::seed(seed);
        Listener* zombie = standIn("enemy", -5.0f);
        Listener* hero = standIn("Player", -4.0f);
        callTank();
        // The loop stops at the first hit, while the tank is still where it fired, so the distance
        // to the shell can be measured. 600 steps take it to -5.1, inside the zombie's box.
        for (int n = 0; n < 600 && zombie->hurts.empty(); ++n) steps(1);
        ASSERT_FALSE(zombie->hurts.empty());
        EXPECT_GE(zombie->hurts[0], 100);
        EXPECT_LE(zombie->hurts[0], 299);
        GameObject* shell = nullptr;
        for (std::size_t i = 0; i < runtime->loadedScenes()[0]->rootCount(); ++i) {
            GameObject* o = runtime->loadedScenes()[0]->rootAt(i);
            if (o->name() == "tankfire (Clone)") shell = o;
        }
        ASSERT_NE(shell, nullptr);
        float ahead = shell->transform.position().x - at(tank).x;
        EXPECT_TRUE(std::fabs(ahead - 2.0f) < 0.01f || std::fabs(ahead - 3.0f) < 0.01f) << ahead;
        // The zombie's box reaches 0.375 from its pivot.
        bool near = std::fabs(shell->transform.position().x - -5.0f) - 0.375f <= 0.5f;
        // 400 steps are 8 s, enough for the shell and its effect to end and for any second touch
        // hit to show up.
        steps(400);
        std::vector<int> expected{zombie->hurts[0]};
        // With the shell at -4.2 the gap is 0.8 - 0.375 = 0.425 and the 500 is due; at -4.0 it is
        // 0.625 and only the touch hit remains.
        if (near) expected.push_back(500);
        EXPECT_EQ(zombie->hurts, expected);
        withShell += near ? 1 : 0;
        EXPECT_TRUE(hero->hurts.empty());
        EXPECT_EQ(sfx("explosion"), 1);
        EXPECT_EQ(clonesOf("tankfire"), 0) << "shell and effect last 2 s";
        EXPECT_EQ(clonesOf("tankhit"), 0);
    }
    // The six seeds together must show both outcomes, or one branch above would go untested.
    EXPECT_GT(withShell, 0);
    EXPECT_LT(withShell, 6);
}

TEST_F(TankTest, TheShellBurstsOnZombiesNearItsSpot) {
    callTank();
    steps(1);
    Listener* zombie = standIn("enemy", at(tank).x + 2.0f);
    Listener* other = standIn("enemy", at(tank).x + 6.0f);
    GameObject* shell = findIncludingInactive("tankfire");
    GameObject* made = runtime->instantiate(
        *shell, zombie->gameObject()->transform.position() + Vec3{0.2f, 0.1f, 0});
    steps(1);
    // The shell is 0.2 from this zombie and 3.8 from the other. Only the presence of 500 is
    // checked, so a further hit in the list does not matter.
    EXPECT_NE(std::find(zombie->hurts.begin(), zombie->hurts.end(), 500), zombie->hurts.end());
    EXPECT_TRUE(other->hurts.empty());
    runtime->destroy(made);
}

TEST_F(TankTest, OnceTheBaseHasFallenItIgnoresZombies) {
    data().isLock = true;
    Listener* zombie = standIn("enemy", -5.0f);
    callTank();
    // 600 steps carry the tank into the zombie's box, so the empty list is not just a matter of
    // distance.
    steps(600);
    EXPECT_TRUE(zombie->hurts.empty());
    EXPECT_EQ(sfx("explosion"), 0);
}

}  // namespace
}  // namespace hg
