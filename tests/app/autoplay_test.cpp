#include "app/autoplay.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.hpp"
#include "battle/test_generator.hpp"
#include "platform/log.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/game_scene.hpp"
#include "screens/panel_top_bar.hpp"
#include "support/plane.hpp"
#include "support/support_fixture.hpp"
#include "support/support_lookup.hpp"
#include "support/support_scene.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {

using test::Listener;
using test::TipRecorder;

// Stands in for a panel: records the buttons clicked on it and closes on any of them, putting
// the game back at normal speed. With pages, "btnNext" turns a page instead, and the last page
// swaps it for "btnPlay". On "refreshView" it shows its yes button only while a box is left.
class PanelStandIn : public Cloneable<PanelStandIn, Behaviour> {
public:
    std::vector<std::string> clicks;
    int pages = 0;
    int page = 0;

    void OnClick(const std::string& name) {
        clicks.push_back(name);
        // With pages left at 0 this is false for any name, so each click closes the panel. With 4
        // pages, three clicks reach page 3, where "btnPlay" takes over, and the fourth click
        // closes it.
        if (name == "btnNext" && page + 1 < pages) {
            ++page;
            bool last = page + 1 == pages;
            gameObject()->child("btnNext")->setActive(!last);
            gameObject()->child("btnPlay")->setActive(last);
            return;
        }
        // The panels open while the game is paused; without this the clock would stay at 0 and no
        // physics step would follow the answer.
        Runtime::current().setTimeScale(1);
        gameObject()->setActive(false);
    }
    void refreshView() {
        GameObject* yes = gameObject()->child("btnYes");
        // Panels without a "btnYes" skip this. Only the Image is switched off, the child itself
        // stays active.
        if (yes) yes->getComponent<Image>()->setEnabled(GameData::getInstance().nSuperBox >= 1);
    }
    const MessageTable& messages() const override {
        static const MessageTable table = {{"OnClick", &PanelStandIn::OnClick},
                                           {"refreshView", &PanelStandIn::refreshView}};
        return table;
    }
};

class AutoplayTest : public test::BattleTest {
protected:
    // The scene at level `level`: the real deploy bar, top bar and strikes, panels stood in for.
    void enter(int level) {
        // A test may call enter() several times, so the error count, level, scene and clock are
        // all set anew here.
        log::resetCounts();
        data().cLevel = level;
        runtime->registerScene("Game", [](Runtime& rt) { buildScene(rt); });
        runtime->loadSceneNow("Game");
        runtime->setTimeScale(1);  // a battle begins at normal speed, whatever the last one left
        player.install(*runtime);
        // Off for the first step, so that no press spends coins before the test has set its own
        // amounts. That step still counts in fixedStepCount().
        player.setEnabled(false);
        runtime->frame(0.02f);  // everything starts and the buttons take their first look
        player.setEnabled(true);
    }

    // Builds a closed panel whose buttons stand 150 apart from x = -200, so three of them lie at
    // -200, -50 and 100. The panel itself receives their clicks.
    static GameObject* panel(Runtime& rt, GameObject* canvas, const std::string& name,
                             std::initializer_list<const char*> buttons) {
        GameObject* p = ui::group(rt, canvas, name, {{0, 0}, {600, 400}});
        p->addComponent<PanelStandIn>();
        float x = -200;
        for (const char* b : buttons) {
            ui::button(rt, p, b, {{x, 100}, {120, 60}}, "button", b, p);
            x += 150;
        }
        p->setActive(false);
        return p;
    }

    static void buildScene(Runtime& rt) {
        GameObject* templates = rt.createObject("templates");
        // Fifty units below the field and four apart, clear of the bases at height 0.
        templates->transform.setLocalPosition({0, -50, 0});
        float x = 0;
        for (const char* name : {"blademan", "pistolman", "bombman", "gunman", "sawman"}) {
            GameObject* t = rt.createObject(name, templates);
            t->transform.setLocalPosition({x, 0, 0});
            x += 4;
        }
        rt.createObject("basement")->transform.setLocalPosition({-7.5f, 0, 0});
        rt.createObject("enemy")->transform.setLocalPosition({7.5f, 0, 0});
        rt.createObject("GameMain")->addComponent<TestGenerator>();
        GameObject* canvas = ui::canvas(rt, "BattleCanvas", 0);
        auto* topBar = ui::group(rt, canvas, "PanelTopBar", {{0, -324}, {1280, 72}})
                           ->addComponent<PanelTopBar>();
        ui::bar(rt, canvas, "househppbr", {{-440, -260}, {240, 28}}, ui::kWhite);
        GameObject* tip = rt.createObject("PanelTip");
        tip->addComponent<TipRecorder>();
        tip->setActive(false);
        GameObject* menus = ui::canvas(rt, "MenuCanvas", 10);
        panel(rt, menus, "PanelConfirmSupport", {"btnYes", "btnNo", "btnBuy"});
        panel(rt, menus, "PanelGameMenu", {"btnResume", "btnRetry", "btnTitle"});
        GameObject* tutor = panel(rt, menus, "PanelTutorial", {"btnPrev", "btnNext", "btnPlay"});
        tutor->getComponent<PanelStandIn>()->pages = 4;
        // Hidden until the last page, where PanelStandIn::OnClick swaps it with "btnNext".
        tutor->child("btnPlay")->setActive(false);
        buildSupportObjects(rt, nullptr);
        scene::handLocksToTopBar(*topBar, buildDeployButtons(rt, canvas));
    }

    // One physics step, on which the player makes one decision; while the game is paused, no
    // step and one decision before the frame instead.
    void frame() {
        // Must come before the frame: a panel answered here sets the clock going again, and the
        // same frame then runs a physics step.
        player.beforeFrame();
        runtime->frame(0.02f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The panels and the tip start inactive, so a lookup of active objects alone would miss them.
    static GameObject* named(const std::string& name) { return findIncludingInactive(name); }
    static PanelStandIn* standIn(const std::string& name) {
        return named(name)->getComponent<PanelStandIn>();
    }
    static TipRecorder* tips() { return named("PanelTip")->getComponent<TipRecorder>(); }
    static void open(const std::string& name) { named(name)->setActive(true); }
    // Sets the house bar directly, which is how the tests put the house in danger: 0.8 leaves the
    // player calm, 0.3 alarms it.
    static void setHouseFill(float f) {
        named("househppbr")->getComponent<Image>()->fillAmount = f;
    }

    Autoplay player;
};

TEST_F(AutoplayTest, ItDeploysTheHeroesItCanAffordUpToThePeopleLimit) {
    enter(0);
    int lowestCoin = data().coin;
    for (int i = 0; i < 600; ++i) {
        frame();
        // Keeps the lowest value seen, since later income could hide a moment of debt from a check
        // at the end.
        lowestCoin = std::min(lowestCoin, data().coin);
        ASSERT_LE(data().nPeople, data().people);
    }
    EXPECT_EQ(data().nPeople, data().people) << "the limit is filled";
    EXPECT_GE(lowestCoin, 0);
    // Holds only while no hero is lost: heroBuild counts those sent, nPeople those on the field.
    EXPECT_EQ(data().heroBuild, data().nPeople);
    EXPECT_TRUE(tips()->tips.empty()) << "no locked button and no full limit is ever pressed";
    EXPECT_EQ(log::errorCount(), 0);
}

TEST_F(AutoplayTest, InAFightItPrefersTheBombThrowerThenThePistolmanThenTheGunman) {
    enter(3);
    // A bare object with the enemy tag is enough for the player to see a fight.
    runtime->createObject("zombie")->setTag("enemy");  // a fight to win
    data().coin = 1000;
    data().people = 20;
    std::vector<std::string> presses;
    for (int i = 0; i < 4; ++i) {
        frame();
        presses.push_back(player.lastPress());
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"h3", "h2", "h4", "h1"}))
        << "each cools down after its press";
    // The prices in press order: h3 100, h2 40, h4 80 and h1 20, 240 in all, which leaves 760.
    EXPECT_EQ(data().coin, 1000 - 100 - 40 - 80 - 20);
}

// One decision on every physics step, however many steps a frame holds: a frame of four steps
// (a fast game) deploys what four frames of one step each do.
TEST_F(AutoplayTest, ItDecidesOnEveryStepOfAFrame) {
    enter(3);
    runtime->createObject("zombie")->setTag("enemy");
    data().coin = 1000;
    data().people = 20;
    // Called by hand because frame() would advance by a single step of 0.02 s, not the 0.08 s
    // wanted here.
    player.beforeFrame();
    runtime->frame(0.08f);
    // One step from enter() and four from this frame.
    EXPECT_EQ(runtime->fixedStepCount(), 5);
    EXPECT_EQ(data().heroBuild, 4);
    EXPECT_EQ(data().coin, 1000 - 100 - 40 - 80 - 20);
}

TEST_F(AutoplayTest, ItNeverSendsTheSawHeroThatCannotReachTheEnemyBase) {
    enter(3);
    runtime->createObject("zombie")->setTag("enemy");
    // Coins and the people limit are put out of the way, so neither ends the deploying during
    // these 24 seconds.
    data().coin = 100000;
    data().people = 1000;
    for (int i = 0; i < 1200; ++i) {
        frame();
        ASSERT_NE(player.lastPress(), "h5") << "frame " << i;
    }
    EXPECT_GT(data().heroBuild, 20) << "it went on deploying the others";
}

TEST_F(AutoplayTest, WhileTheGustBlowsItHoldsBackTheFrailHeroes) {
    enter(3);
    runtime->createObject("zombie")->setTag("enemy");
    data().coin = 100000;
    data().people = 1000;
    GameObject* wind = named("wind");
    wind->transform.setPosition({2.0f, 2.5f, 0});  // between the hero spawn point and the base
    for (int i = 0; i < 300; ++i) {
        frame();
        ASSERT_NE(player.lastPress(), "h1") << "frame " << i;
        ASSERT_NE(player.lastPress(), "h2") << "frame " << i;
    }
    // The two presses ruled out above are h1 and h2, so these heroes come from other buttons.
    EXPECT_GE(data().heroBuild, 2) << "the sturdy heroes still go";
    wind->transform.setPosition({-20.0f, 2.5f, 0});  // gone past the house
    frames(120);
    // Either will do, as lastPress() tells just the latest of the presses made in these 2.4
    // seconds.
    EXPECT_TRUE(player.lastPress() == "h1" || player.lastPress() == "h2") << player.lastPress();
}

TEST_F(AutoplayTest, WithNoZombieInSightItSendsCheapWalkers) {
    enter(3);
    // Enough for the bomb thrower at 100, so h1 at 20 is a preference and not the only hero within
    // reach.
    data().coin = 200;
    frame();
    EXPECT_EQ(player.lastPress(), "h1");
    EXPECT_EQ(data().coin, 180);
}

TEST_F(AutoplayTest, ItSavesRageForTheTankThenCallsTheOtherStrikesWhileItCoolsDown) {
    enter(3);
    // Without coins no hero press can take the place of a strike in lastPress().
    data().coin = 0;
    // One short of the tank's 2000, yet above the squad's 1500 and the bomber's 1000.
    data().rage = 1999;
    frames(6);
    EXPECT_EQ(data().rage, 1999) << "squad and bomber affordable, but the tank is ready: saved";
    EXPECT_EQ(player.lastPress(), "");
    data().rage = 2000;
    frames(4);  // a physics step greys or lights the buttons; 1/60 s frames do not all run one
    EXPECT_EQ(player.lastPress(), "s2");
    EXPECT_EQ(data().rage, 0);
    // The exact price of the squad, so a rage of 0 afterwards shows that it was paid once and in
    // full.
    data().rage = 1500;
    frames(4);
    EXPECT_EQ(player.lastPress(), "s1") << "the tank cools down: the squad goes";
    EXPECT_EQ(data().rage, 0);
    EXPECT_GT(data().nPeople, 10) << "the squad is on the field";
    data().rage = 1000;
    frames(4);
    EXPECT_EQ(player.lastPress(), "s3");
    EXPECT_TRUE(named("plane")->getComponent<Plane>()->canmove);
}

TEST_F(AutoplayTest, WhileTheTankIsLockedNothingIsSavedForIt) {
    enter(1);  // only the squad is open
    data().coin = 0;
    data().rage = 1499;
    frames(3);
    EXPECT_EQ(data().rage, 1499);
    // At level 3 this much rage is held back for the tank; here it is spent at once.
    data().rage = 1500;
    frames(4);
    EXPECT_EQ(player.lastPress(), "s1");
    EXPECT_EQ(data().rage, 0);
}

TEST_F(AutoplayTest, ItOpensASuperBoxWhenTheHouseIsInDangerAndTakesIt) {
    enter(1);
    data().coin = 0;
    data().nSuperBox = 2;
    setHouseFill(0.8f);
    frames(5);
    // Still closed although there are no coins, so it is the drop of the bar to 0.3 that opens it.
    EXPECT_FALSE(named("PanelConfirmSupport")->activeSelf());
    setHouseFill(0.3f);
    frame();
    EXPECT_EQ(player.lastPress(), "superBox");
    EXPECT_TRUE(named("PanelConfirmSupport")->activeSelf());
    EXPECT_EQ(runtime->timeScale(), 0.0f);
    // The open panel has stopped the clock. In the next frame the click on "btnYes" comes first
    // and sets it to 1, so exactly one step follows.
    std::int64_t pausedAt = runtime->fixedStepCount();
    frame();
    EXPECT_EQ(standIn("PanelConfirmSupport")->clicks, std::vector<std::string>{"btnYes"});
    EXPECT_EQ(runtime->fixedStepCount(), pausedAt + 1) << "answered, the battle went on";
}

// A box is opened for its coins only when they are short and there is room to spend them.
TEST_F(AutoplayTest, ItOpensASuperBoxToSpendItsCoinsOnlyWithRoomForManyHeroes) {
    struct Case {
        int coin, people, nPeople;
        bool opens;
    };
    // The second and third rows stand on either side of 100 coins. The second and fourth do so for
    // room: 20 - 10 = 10 opens a box, 19 - 10 = 9 does not.
    const Case cases[] = {
        {0, 30, 0, true},     // broke, plenty of room
        {99, 20, 10, true},   // just short of a bomb thrower, just enough room
        {100, 30, 0, false},  // coins enough
        {0, 19, 10, false},   // too little room
    };
    for (const Case& c : cases) {
        enter(1);
        data().nSuperBox = 2;
        // A full bar keeps the danger rule out, which would open a box whatever the coins.
        setHouseFill(1.0f);
        data().coin = c.coin;
        data().people = c.people;
        data().nPeople = c.nPeople;
        frame();
        std::string where =
            "coin " + std::to_string(c.coin) + ", room " + std::to_string(c.people - c.nPeople);
        EXPECT_EQ(player.lastPress() == "superBox", c.opens) << where;
        if (!c.opens) continue;
        frame();
        EXPECT_EQ(standIn("PanelConfirmSupport")->clicks, std::vector<std::string>{"btnYes"})
            << where;
    }
}

TEST_F(AutoplayTest, WithoutABoxItAnswersNoAndNeverTheVideo) {
    enter(1);
    data().nSuperBox = 0;
    // Low enough to count as danger, so the missing box is what keeps the panel closed.
    setHouseFill(0.1f);
    frames(3);
    EXPECT_FALSE(named("PanelConfirmSupport")->activeSelf())
        << "no box: it does not open the panel";
    open("PanelConfirmSupport");
    // With 0 boxes this switches off the image of "btnYes". "btnBuy" stays on offer, and the exact
    // list below shows it was not clicked.
    standIn("PanelConfirmSupport")->refreshView();
    frame();
    EXPECT_EQ(standIn("PanelConfirmSupport")->clicks, std::vector<std::string>{"btnNo"});
}

TEST_F(AutoplayTest, ItPagesThroughTheTutorialAndPlays) {
    enter(0);
    open("PanelTutorial");
    runtime->setTimeScale(0);
    int built = data().heroBuild;
    // Four frames turn the pages and press play; the others leave time for a hero to be sent.
    frames(6);
    EXPECT_EQ(standIn("PanelTutorial")->clicks,
              (std::vector<std::string>{"btnNext", "btnNext", "btnNext", "btnPlay"}));
    EXPECT_FALSE(named("PanelTutorial")->activeSelf());
    EXPECT_GT(data().heroBuild, built) << "then it plays on";
}

TEST_F(AutoplayTest, ItResumesAPausedBattleThroughThePauseMenu) {
    enter(0);
    open("PanelGameMenu");
    runtime->setTimeScale(0);
    frame();
    EXPECT_EQ(standIn("PanelGameMenu")->clicks, std::vector<std::string>{"btnResume"});
    EXPECT_EQ(runtime->timeScale(), 1.0f);
}

TEST_F(AutoplayTest, ItStaysIdleWhenSwitchedOffOrOnceTheBattleIsOver) {
    enter(0);
    player.setEnabled(false);
    frames(10);
    EXPECT_EQ(data().heroBuild, 0);
    EXPECT_EQ(player.lastPress(), "");
    player.setEnabled(true);
    data().isWin = true;
    frames(10);
    EXPECT_EQ(data().heroBuild, 0);
    data().isWin = false;
    frame();
    // Exactly one: the frames above sent nobody, and one step brings one decision.
    EXPECT_EQ(data().heroBuild, 1);
}

}  // namespace
}  // namespace hg
