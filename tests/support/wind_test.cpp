/*
 * Flies the wind strike across the field in fixed steps of 0.02 s and checks its path, where it
 * stops, when a new start is accepted and whom it hurts. The startMove message begins a flight,
 * canMove stays true until the wind has passed x = -15, and the Listener objects along the lane
 * record the damage.
 */
#include "support/wind.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "support/strike_field.hpp"

namespace hg {
namespace {

using test::Listener;

class WindTest : public test::StrikeTest {
protected:
    int flyToEnd() {
        int n = 0;
        // A flight takes about 500 steps; the limit of 2000 keeps a wind that never stops from
        // hanging the test.
        while (wind->canMove && n < 2000) {
            steps(1);
            ++n;
        }
        return n;
    }
};

TEST_F(WindTest, ItTravelsAlongItsVectorAtTwoAndAHalfUnitsASecondUntilPastMinus15) {
    EXPECT_EQ(at(wind), (Vec3{40, 2.5f, 0})) << "waiting out of view beyond the enemy base";
    wind->gameObject()->sendMessage("startMove");
    EXPECT_EQ(at(wind), (Vec3{10, 2.5f, 0})) << "the flight starts at its start";
    EXPECT_EQ(sfx("wind"), 1);
    steps(50);  // one second
    EXPECT_NEAR(at(wind).x, 10.0f - 2.5f, 1e-3f);
    // The x speed is 2.5, so y gains 2.5 * 2.5 / 16 = 0.39 in the first second.
    EXPECT_NEAR(at(wind).y, 2.5f + 2.5f * 2.5f / 16.0f, 1e-3f) << "rising along (-16, 2.5, 0)";
    int n = 50 + flyToEnd();
    // From 10 to -15 is 25 units at 0.05 a step, hence 500 steps.
    EXPECT_NEAR(n, 500, 1) << "ten seconds in flight";
    EXPECT_LT(at(wind).x, -15.0f);
    EXPECT_EQ(stops("wind"), 1);
    steps(20);
    EXPECT_LT(at(wind).x, -15.0f);
    // One step is 0.05, so the overshoot past -15 stays within 0.1 unless the wind keeps moving.
    EXPECT_GT(at(wind).x, -15.1f) << "it stays where it stopped";
}

struct RestartCase {
    float x;
    bool accepted;
};
// Refused strictly between -5 and a unit short of its start; accepted anywhere else.
const RestartCase restartCases[] = {
    {10.0f, true},  {9.5f, true},  {9.0f, true},   {8.9f, false},  {0.0f, false},
    {-4.9f, false}, {-5.0f, true}, {-10.0f, true}, {-15.2f, true},
};

TEST_F(WindTest, AStartInFlightIsRefusedAndAnywhereElseItRestartsFromItsStart) {
    for (const RestartCase& c : restartCases) {
        SCOPED_TRACE(c.x);
        freshBattle();
        // The height 4.0 differs from the starting 2.5, so a refused start shows as a position
        // left wholly unchanged.
        wind->gameObject()->transform.setPosition({c.x, 4.0f, 0});
        // At -5 and -10 the wind still counts as moving and yet must restart, so position decides
        // and not canMove alone.
        wind->canMove = c.x > -15.0f;
        wind->gameObject()->sendMessage("startMove");
        if (c.accepted) {
            EXPECT_EQ(at(wind), (Vec3{10, 2.5f, 0}));
            EXPECT_TRUE(wind->canMove);
            EXPECT_EQ(sfx("wind"), 1);
        } else {
            EXPECT_EQ(at(wind), (Vec3{c.x, 4.0f, 0}));
            EXPECT_EQ(sfx("wind"), 0);
        }
    }
}

TEST_F(WindTest, EveryHeroInTheLaneIsHitOnceAllTheWay) {
    std::vector<Listener*> heroes;
    // The wind has climbed to about 6.3 when it passes -14.5, and the hero there must still be
    // hit. The heroes beyond -5 also cover the stretch where a restart is already allowed.
    for (float x : {8.0f, 2.0f, -4.0f, -10.0f, -14.5f}) heroes.push_back(standIn("Player", x));
    Listener* zombie = standIn("enemy", 0.0f);
    wind->gameObject()->sendMessage("startMove");
    flyToEnd();
    for (Listener* h : heroes) {
        EXPECT_EQ(h->hurts, std::vector<int>{120})
            << "hero at " << h->gameObject()->transform.position().x;
    }
    EXPECT_TRUE(zombie->hurts.empty());
    EXPECT_EQ(log::errorCount(), 0);
}

}  // namespace
}  // namespace hg
