// Dropped items on the real battlefield: wherever a zombie dies, between the house and the
// enemy base, at any height and whichever way the item first faces, it reaches the house and
// becomes its free hero within 5 s of game time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "scenes/scene_registry.hpp"
#include "screens/panel_fade.hpp"
#include "units/drop_track.hpp"

namespace hg {
namespace {

struct ItemCase {
    const char* cube;
    const char* hero;
};

struct Flight {
    Vec3 from;
    float yaw;  // degrees about the vertical: the item's first heading swung sideways
    Handle<GameObject> item;
};

class ItemFlightOnTheField : public test::BattleTest {
protected:
    void populate() override {
        PanelFade::returnType = PanelFade::kNoReturn;
        registerGameScenes(*runtime);
        runtime->loadSceneNow("Game");  // the start menu waits: no zombie comes
        runtime->frame(1.0f / 60.0f);
    }

    // A dropped item as the drop makes it, here facing `yaw` degrees sideways.
    static GameObject* drop(const std::string& cube, const Vec3& at, float yaw) {
        GameObject* templates = GameObject::find("templates");
        GameObject* item = Runtime::current().instantiate(*templates->child(cube), at,
                                                          Quat::fromAxisAngle({0, 1, 0}, yaw));
        item->getComponent<Droptrack>()->setEnabled(true);
        return item;
    }

    static int countNamed(const std::string& name) {
        int n = 0;
        for (GameObject* o : GameObject::findObjectsWithTag("Player")) n += o->name() == name;
        return n;
    }
};

TEST_F(ItemFlightOnTheField, EveryItemBecomesItsHeroWithinFiveSeconds) {
    const float houseX = GameObject::find("basement")->transform.position().x;
    const float baseX = GameObject::find("enemy")->transform.position().x;
    const float xs[] = {houseX + 0.5f, houseX + 1, houseX + 1.5f,
                        houseX + 2,    houseX + 3, houseX + 4,
                        houseX + 6,    0,          3,
                        baseX};
    const float heights[] = {0.5f, 1.5f, 3, 3.8f, 5};
    const float yaws[] = {0, 30, -45, 90, -90, 135, 180};
    const float depths[] = {0, -0.4f};
    std::vector<Flight> flights;
    for (float x : xs)
        for (float y : heights)
            for (float yaw : yaws)
                for (float z : depths) flights.push_back({{x, y, z}, yaw, {}});
    for (Flight& f : flights) f.item = drop("Cube5", f.from, f.yaw);

    runFor(5.0);
    std::ostringstream stranded;
    int left = 0;
    for (const Flight& f : flights) {
        if (!f.item) continue;
        ++left;
        stranded << " (" << f.from.x << ", " << f.from.y << ", " << f.from.z << ") yaw " << f.yaw
                 << ";";
    }
    EXPECT_EQ(left, 0) << "still flying after 5 s:" << stranded.str();
    EXPECT_EQ(countNamed("new_blademan"), static_cast<int>(flights.size()) - left);
}

TEST_F(ItemFlightOnTheField, TheHeroAppearsInFrontOfTheHouse) {
    const ItemCase cases[] = {{"Cube1", "new_sawman"},
                              {"Cube2", "new_gunman"},
                              {"Cube3", "new_bombman"},
                              {"Cube4", "new_pistolman"},
                              {"Cube5", "new_blademan"}};
    const float houseX = GameObject::find("basement")->transform.position().x;
    float x = houseX + 0.5f;
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.cube);
        Handle<GameObject> item(drop(c.cube, {x, 3, 0}, 0));
        x += 3;
        for (int frame = 0; item && frame < 300; ++frame) runFor(1.0 / 60.0);
        ASSERT_FALSE(item);
        GameObject* hero = GameObject::find(c.hero);
        ASSERT_NE(hero, nullptr);
        EXPECT_NEAR(hero->transform.position().x, houseX + 1, 0.05f);
        EXPECT_NEAR(hero->transform.position().y, 0.0f, 0.06f);
        EXPECT_EQ(hero->tag(), "Player");
    }
}

}  // namespace
}  // namespace hg
