// The weighted item roll and the drop three units above a dead zombie.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/random.hpp"
#include "units/drop_rate.hpp"
#include "units/drop_track.hpp"
#include "units/unit_field.hpp"

namespace hg::test {
namespace {

// The weights add up to 1.53 and not to 1, so an outcome's chance is its weight divided by 1.53.
const std::array<float, 6> kWeights = {0.03f, 0.05f, 0.1f, 0.15f, 0.2f, 1.0f};

struct RollCase {
    float r;
    int index;
};

// The weights are taken as consecutive spans ending at 0.03, 0.08, 0.18, 0.33, 0.53 and 1.53. A
// roll of 0.07 is past the first and below 0.08, giving index 1; 0.5 is below 0.53, giving 4. A
// roll equal to the sum must still give the last index and not run off the end.
TEST(DropRoll, PicksTheFirstWeightTheRollFallsStrictlyBelow) {
    float sum = 0;
    for (float w : kWeights) sum += w;
    const RollCase cases[] = {
        {0.0f, 0},  {0.029f, 0}, {0.03f, 1},  // the test is strict: 0.03 is not "A"
        {0.07f, 1}, {0.1f, 2},   {0.3f, 3},  {0.5f, 4},
        {0.6f, 5},  {1.0f, 5},   {sum, 5},  // the very top of the range
    };
    for (const RollCase& c : cases) EXPECT_EQ(Droprate::pick(kWeights, c.r), c.index) << c.r;
}

TEST(DropRoll, DrawsFollowTheWeights) {
    // The fixed seed makes the counts the same on every run.
    Random::seed(20240611);
    constexpr int kDraws = 60000;
    std::array<int, 6> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(Droprate::Inder(kWeights))];
    for (std::size_t i = 0; i < kWeights.size(); ++i) {
        double p = kWeights[i] / 1.53;
        // This is the spread of a share seen over kDraws draws. For the first outcome p is 0.0196
        // and sigma about 0.00057, so the allowed error is about 0.0028.
        double sigma = std::sqrt(p * (1 - p) / kDraws);
        double seen = static_cast<double>(counts[i]) / kDraws;
        EXPECT_NEAR(seen, p, 5 * sigma) << "outcome " << i;  // 5 sigma: a real bias, not chance
    }
}

class Drops : public UnitField {
protected:
    Droprate* rate() { return rt->find("DropItem")->getComponent<Droprate>(); }
};

TEST_F(Drops, ChosenItemAppearsThreeUnitsAboveTheZombieAndFlies) {
    ASSERT_NE(rate(), nullptr);
    EXPECT_EQ(rate()->ProbabilityValue, kWeights);
    // Index 3 is the only one with any weight, which makes the roll certain and leads to the item
    // tagged Cube4.
    rate()->ProbabilityValue = {0, 0, 0, 1, 0, 0};  // only "D"
    GameObject* item = rate()->CreatObj({2, 0.1f, 0});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag(), "Cube4");
    EXPECT_FLOAT_EQ(item->transform.position().x, 2);
    EXPECT_FLOAT_EQ(item->transform.position().y, 3.1f);
    EXPECT_TRUE(item->getComponent<Droptrack>()->enabled());
    frames(1);
    EXPECT_NE(item->transform.position().z, 0.0f) << "flies off along its forward";
}

TEST_F(Drops, OutcomeFDropsNothing) {
    // The last outcome has no item, so callers of CreatObj must expect null.
    rate()->ProbabilityValue = {0, 0, 0, 0, 0, 1};
    EXPECT_EQ(rate()->CreatObj({0, 0, 0}), nullptr);
    EXPECT_EQ(countNamed("Cube"), 0);
}

TEST_F(Drops, KilledZombieOffersADropAtItsPosition) {
    rate()->ProbabilityValue = {1, 0, 0, 0, 0, 0};  // only "A"
    GameObject* zombie = spawnZombie("zombie1", 1.5f);
    frames(1);
    zombie->sendMessage("hurt", 1000);
    // No frame runs between the hit and this count, so the drop has to be made while the hurt
    // message is handled.
    ASSERT_EQ(countNamed("Cube1"), 1);
    EXPECT_NEAR(firstNamed("Cube1")->transform.position().y, 3.0f, 1e-5);
}

}  // namespace
}  // namespace hg::test
