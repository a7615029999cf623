// The three strike buttons and the super support button.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.hpp"
#include "support/icon_hero.hpp"
#include "support/support_fixture.hpp"

namespace hg {
namespace {

using test::Listener;

// Adds a tank and a plane to the support scene as listeners that count their startMove calls, so a
// test can tell which strike a button set off.
class DeploySupportTest : public test::SupportTest {
protected:
    void populate() override {
        SupportTest::populate();
        // Far from the house at x = -6, so the move made by the tank button shows.
        tank = listener("tank", {-40, 0, 0});
        plane = listener("plane", {-12, 3.5f, 0});
    }

    // Sets level and rage before the button exists, then runs one step, so the button's first
    // frame already sees both.
    IconHero* readyButton(const std::string& name, int rage) {
        data().cLevel = 3;
        data().rage = rage;
        IconHero* b = button(name);
        steps(1);
        return b;
    }

    Listener* tank = nullptr;
    Listener* plane = nullptr;
};

TEST_F(DeploySupportTest, TheSquadComesOnTopOfThePeopleLimitForFree) {
    IconHero* s1 = readyButton("s1", 1500);
    data().nPeople = data().people;  // the limit does not stop the squad
    data().coin = 200;
    ASSERT_TRUE(press(s1));
    // The limit is 5 in this scene and the field is full; ten blademen and five pistolmen still
    // come on top, making 20.
    EXPECT_EQ(data().nPeople, 5 + 15);
    EXPECT_EQ(data().rage, 0);
    EXPECT_EQ(data().otherScore, 1500);
    EXPECT_EQ(data().coin, 200) << "the copies are free";
    EXPECT_EQ(data().heroBuild, 0);
    EXPECT_EQ(data().unitScore, 0);
    EXPECT_EQ(fill(s1), 1.0f);
    EXPECT_TRUE(tip->tips.empty());

    // Ten blademen spread forwards from "GameMain", five pistolmen one unit behind it.
    std::vector<GameObject*> blades = heroes("new_blademan");
    std::vector<GameObject*> pistols = heroes("new_pistolman");
    ASSERT_EQ(blades.size(), 10u);
    ASSERT_EQ(pistols.size(), 5u);
    for (int i = 0; i < 10; ++i) {
        Vec3 p = blades[static_cast<std::size_t>(i)]->transform.position();
        // The spacing is 0.1, so the last blademan stands at -6.6 + 0.9 = -5.7.
        EXPECT_NEAR(p.x, -6.6f + 0.1f * static_cast<float>(i), 1e-4f) << "blademan " << i;
        // Only the bound of the vertical offset is checked, with a little room for float rounding.
        EXPECT_LE(std::fabs(p.y), 0.05f + 1e-6f);
    }
    for (int j = 0; j < 5; ++j) {
        Vec3 p = pistols[static_cast<std::size_t>(j)]->transform.position();
        // Half the blademen's spacing and one unit back: the last pistolman stands at -6.6 + 0.2 -
        // 1 = -7.4.
        EXPECT_NEAR(p.x, -6.6f + 0.05f * static_cast<float>(j) - 1.0f, 1e-4f) << "pistolman " << j;
    }
    for (GameObject* h : blades) EXPECT_EQ(h->getComponent<Listener>()->startMoves, 1);
}

TEST_F(DeploySupportTest, TheTankButtonPutsTheTankAtTheHouseAndStartsIt) {
    // More rage than the strike costs, to show that the price is subtracted and the rest kept:
    // 2500 - 2000 = 500. The score rises by the same 2000.
    IconHero* s2 = readyButton("s2", 2500);
    ASSERT_TRUE(press(s2));
    EXPECT_EQ(tank->gameObject()->transform.position(), (Vec3{-6, 0, 0}));
    EXPECT_EQ(tank->startMoves, 1);
    EXPECT_EQ(data().rage, 500);
    EXPECT_EQ(data().otherScore, 2000);
    EXPECT_EQ(fill(s2), 1.0f);
    EXPECT_EQ(plane->startMoves, 0);
}

TEST_F(DeploySupportTest, TheBomberButtonStartsThePlane) {
    IconHero* s3 = readyButton("s3", 1000);
    // Counted before the press, since the scene may have refreshed the bar already.
    int refreshes = topBar->refreshes;
    ASSERT_TRUE(press(s3));
    EXPECT_EQ(plane->startMoves, 1);
    EXPECT_EQ(data().rage, 0);
    EXPECT_EQ(data().otherScore, 1000);
    EXPECT_EQ(topBar->refreshes, refreshes + 1);
    press(s3);
    EXPECT_EQ(plane->startMoves, 1) << "cooling down";
    EXPECT_EQ(tank->startMoves, 0);
}

// Each button gets one point less than its price of 1500, 2000 or 1000. A refused strike must cost
// nothing: the rage stays, no score is added and the mask stays empty, so no cooldown begins.
TEST_F(DeploySupportTest, StrikesNeedTheirRageAtTheLastStep) {
    struct Case {
        const char* name;
        int rage;
    };
    for (Case c : {Case{"s1", 1499}, Case{"s2", 1999}, Case{"s3", 999}}) {
        // Starts each case over, so that nothing from the previous button carries into the next.
        freshBattle();
        IconHero* b = readyButton(c.name, c.rage);
        press(b);
        EXPECT_EQ(data().rage, c.rage) << c.name;
        EXPECT_EQ(data().otherScore, 0) << c.name;
        EXPECT_EQ(fill(b), 0.0f) << c.name;
    }
}

// Unlike the strikes, this button asks for no rage and ignores a full mask, so it works with 0
// rage while looking as if it were cooling down.
TEST_F(DeploySupportTest, TheSuperBoxPausesOpensItsPanelAndScoresOnEveryPress) {
    IconHero* box = readyButton("superBox", 0);
    box->maskImage->fillAmount = 1.0f;  // whatever its mask shows
    ASSERT_TRUE(press(box));
    EXPECT_EQ(runtime->timeScale(), 0.0f);
    EXPECT_TRUE(supportPanel->gameObject()->activeSelf());
    EXPECT_EQ(supportPanel->refreshes, 1);
    EXPECT_EQ(data().otherScore, 1000);
    EXPECT_EQ(fill(box), 1.0f) << "the press leaves the mask to the panel";
    // Hides the panel by hand without resuming time, so the second press also shows that the
    // button works while the battle is paused.
    supportPanel->gameObject()->setActive(false);
    press(box);
    EXPECT_EQ(supportPanel->refreshes, 2);
    EXPECT_EQ(data().otherScore, 2000);
    EXPECT_EQ(log::errorCount(), 0);
}

// Pausing with no panel to close again would freeze the battle for good.
TEST_F(DeploySupportTest, WithoutASupportPanelTheSuperBoxDoesNotPause) {
    // The panel is removed before the button is made, so the button has none to find.
    runtime->destroy(supportPanel->gameObject());
    steps(1);
    IconHero* box = readyButton("superBox", 0);
    int refreshes = topBar->refreshes;
    // The press is still accepted and refreshes the top bar, but it neither stops time nor scores.
    ASSERT_TRUE(press(box));
    EXPECT_EQ(runtime->timeScale(), 1.0f);
    EXPECT_EQ(data().otherScore, 0);
    EXPECT_EQ(topBar->refreshes, refreshes + 1);
}

TEST_F(DeploySupportTest, PanelsAssignedByTheSceneWinOverTheNamedOnes) {
    Listener* otherPanel = listener("SomePanel");
    // Starts hidden, so that being active afterwards can only come from the press.
    otherPanel->gameObject()->setActive(false);
    data().cLevel = 1;
    IconHero* box = button("superBox");
    // Assigned before the button's first step, as a scene would have done by the time it starts.
    box->PanelConfirmSupport = otherPanel->gameObject();
    steps(1);
    ASSERT_TRUE(press(box));
    EXPECT_TRUE(otherPanel->gameObject()->activeSelf());
    EXPECT_FALSE(supportPanel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hg
