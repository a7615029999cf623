// A dropped item flies to the house and turns into the free hero its tag names.
#include <gtest/gtest.h>

#include <string>

#include "units/drop_track.hpp"
#include "units/unit_field.hpp"

namespace hg::test {
namespace {

// Launches items by hand, without a zombie or a roll, and runs frames until each one has gone.
class ItemFlight : public UnitField {
protected:
    // A flying clone of an item template, as the drop makes it.
    GameObject* launch(const std::string& cube, const Vec3& at) {
        GameObject* item = rt->instantiate(*templ(cube), at);
        // The flight is done by this component, so it is switched on for the clone explicitly.
        item->getComponent<Droptrack>()->setEnabled(true);
        return item;
    }
    // Runs until the item is gone, at most `limit` seconds; returns the seconds it took.
    double flyOut(GameObject* item, double limit) {
        Handle<GameObject> alive(item);
        int frame = 0;
        // The handle turns false when the item is destroyed, which ends the loop early; the item
        // pointer must not be used after that.
        for (; alive && frame < static_cast<int>(limit / kStep); ++frame) frames(1);
        return static_cast<float>(frame) * kStep;
    }
};

struct ItemCase {
    const char* cube;
    const char* hero;
};

// The tag picks the hero, and each item template is paired here with the hero expected from it.
const ItemCase itemCases[] = {
    {"Cube1", "new_sawman"},    {"Cube2", "new_gunman"},   {"Cube3", "new_bombman"},
    {"Cube4", "new_pistolman"}, {"Cube5", "new_blademan"},
};

TEST_F(ItemFlight, ItemLandsAtTheHouseAsTheRightFreeHero) {
    for (const ItemCase& c : itemCases) {
        SCOPED_TRACE(c.cube);
        // Rebuilding the field gives each case fresh coins, sound counts and heroes; otherwise the
        // coin_15 count would reach 2 in the second case. Tearing down first keeps the calls
        // paired with those the test framework makes.
        TearDown();
        SetUp();
        GameObject* item = launch(c.cube, {-2, 3, 0});
        double took = flyOut(item, 10);
        ASSERT_LT(took, 10) << "arrived";
        GameObject* hero = firstNamed(c.hero);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->tag(), "Player") << "a target for zombies";
        EXPECT_NEAR(hero->transform.position().x, -6.5f, 0.2f);
        EXPECT_NEAR(hero->transform.position().y, 0.0f, 0.05f);
        EXPECT_EQ(data().nPeople, 0) << "free heroes do not count";
        EXPECT_EQ(data().coin, 200) << "and cost nothing";
        EXPECT_EQ(sounds->count("coin_15"), 1);
        // The hero appears near -6.5 and must have walked to the right half a second later.
        seconds(0.5);
        EXPECT_GT(hero->transform.position().x, -6.5f) << "it was sent startMove";
    }
}

TEST_F(ItemFlight, UnknownTagGivesNoHeroButTheItemStillGoes) {
    GameObject* item = launch("Cube2", {-2, 3, 0});
    // The object is still a clone of Cube2, so a hero appearing here would mean the choice was
    // made by something other than the tag.
    item->setTag("Cube9");
    ASSERT_LT(flyOut(item, 10), 10);
    EXPECT_EQ(firstNamed("new_"), nullptr);
    EXPECT_EQ(sounds->count("coin_15"), 1);
}

TEST_F(ItemFlight, ItemsHangStillWhileTheGameIsPaused) {
    GameObject* item = launch("Cube3", {0, 3, 0});
    // A few frames first make sure that the item is already in flight when time stops.
    frames(3);
    rt->setTimeScale(0);
    Vec3 at = item->transform.position();
    frames(30);
    // Exact equality is right here, because at time scale 0 the item must not move at all, even
    // over 30 frames.
    EXPECT_EQ(item->transform.position(), at);
    rt->setTimeScale(1);
    frames(1);
    EXPECT_FALSE(item->transform.position() == at);
}

}  // namespace
}  // namespace hg::test
