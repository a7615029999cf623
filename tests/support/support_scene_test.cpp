/*
 * Checks the battle scene's support parts after a scene builder has put them together: the
 * vehicles, their templates, the row of deploy buttons and the locks handed to the top bar. SetUp
 * registers buildScene under a scene name, loads it and runs one frame, so the tests start from a
 * scene whose components have had their first step. They then look objects up by name and read
 * positions, component links and sizes; the last one taps canvas points to follow an input from
 * the bar to the battle data.
 */
#include "support/support_scene.hpp"

#include <gtest/gtest.h>

#include "platform/anim/animator.hpp"
#include "platform/camera.hpp"
#include "platform/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "scenes/game_scene.hpp"
#include "screens/panel_top_bar.hpp"
#include "support/air_bomb.hpp"
#include "support/strike_field.hpp"
#include "support/wind.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {

using test::Listener;
using test::TipRecorder;

// The battle scene's deployment and support parts, built by a scene builder as the game does.
class SupportSceneTest : public test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Cleared before the scene is built, so the error count read by the vehicle test covers
        // building and the first frame.
        log::resetCounts();
        // Registration must come before the load, which finds the builder by name. The frame after
        // it lets the components start: the bomber's flight begins at x -12, yet after this frame
        // it is expected at -40, already waiting.
        runtime->registerScene("Game", [](Runtime& rt) { buildScene(rt); });
        runtime->loadSceneNow("Game");
        runtime->frame(0.02f);
    }

    static void buildScene(Runtime& rt) {
        GameObject* templates = rt.createObject("templates");
        // Lying 50 below the lane keeps the templates out of the battle; the heroes stand 4 apart,
        // at x 0, 4, 8, 12 and 16.
        templates->transform.setLocalPosition({0, -50, 0});
        float x = 0;
        for (const char* name : {"blademan", "pistolman", "bombman", "gunman", "sawman"}) {
            GameObject* t = rt.createObject(name, templates);
            t->transform.setLocalPosition({x, 0, 0});
            t->addComponent<Listener>();
            x += 4;
        }
        rt.createObject("basement")->transform.setLocalPosition({-7.5f, 0, 0});
        rt.createObject("enemy")->transform.setLocalPosition({7.5f, 0, 0});
        GameObject* main = rt.createObject("GameMain");
        main->transform.setLocalPosition({-6.6f, 0, 0});
        main->addComponent<TestGenerator>();
        GameObject* canvas = ui::canvas(rt, "BattleCanvas", 0);
        auto* topBar = ui::group(rt, canvas, "PanelTopBar", {{0, -324}, {1280, 72}})
                           ->addComponent<PanelTopBar>();
        GameObject* tip = rt.createObject("PanelTip");
        tip->addComponent<TipRecorder>();
        tip->setActive(false);
        buildSupportObjects(rt, nullptr);
        // The locks are children of the buttons, so the buttons are built first and the result is
        // handed to the bar.
        scene::handLocksToTopBar(*topBar, buildDeployButtons(rt, canvas));
    }

    // Finds switched-off objects too, which PanelTip is from the start.
    static GameObject* named(const std::string& name) { return findIncludingInactive(name); }
    static PanelTopBar* topBar() { return named("PanelTopBar")->getComponent<PanelTopBar>(); }
};

TEST_F(SupportSceneTest, TheVehiclesStandWhereTheFieldPlacesThem) {
    // Idle, all three wait out of view; the bomber's and the gust's flights start from their
    // places in the field.
    EXPECT_EQ(named("plane")->transform.position(), (Vec3{-40, 3.5f, 0}));
    EXPECT_EQ(named("tank")->transform.position(), (Vec3{-40, 0, 0}));
    EXPECT_EQ(named("wind")->transform.position(), (Vec3{40, 2.5f, 0}));
    EXPECT_EQ(named("wind")->getComponent<Wind>()->startPos, (Vec3{10, 2.5f, 0}));
    Plane* plane = named("plane")->getComponent<Plane>();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->startPos, (Vec3{-12, 3.5f, 0}));
    GameObject* bomb = plane->airbomb.get();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->parent(), named("templates"));
    ASSERT_NE(bomb->getComponent<airBomb>(), nullptr);
    ASSERT_NE(bomb->getComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(bomb->getComponent<Rigidbody>()->isKinematic()) << "templates wait kinematic";
    EXPECT_EQ(bomb->getComponent<Collider>()->layer, physics::Layer::Debris)
        << "meets only the ground";
    Tank* tank = named("tank")->getComponent<Tank>();
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->fireanim.get(), named("tanksmoke")->getComponent<Animator>());
    EXPECT_NE(tank->AttackFx.get(), nullptr);
    EXPECT_NE(named("tankfire")->getComponent<TankFire>(), nullptr);
    EXPECT_NE(named("wind")->getComponent<Wind>(), nullptr);
    EXPECT_EQ(log::errorCount(), 0);
}

TEST_F(SupportSceneTest, TheTriggersReachTheLaneFromEveryHeightTheVehiclesTake) {
    struct Reach {
        const char* name;
        float lowest, highest;  // heights the vehicle's pivot takes while it attacks
    };
    // The slope is 2.5 up for 16 across, so over 25 units the gust climbs about 3.9 and its pivot
    // goes from 2.5 to about 6.4.
    const float gustRise = 25.0f * 2.5f / 16.0f;  // from x = 10 to x = -15
    for (Reach r : {Reach{"tank", -1.5f, 0.0f}, Reach{"wind", 2.5f, 2.5f + gustRise}}) {
        SCOPED_TRACE(r.name);
        auto* box = named(r.name)->getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        // Both edges are relative to the pivot. The bottom is tested at the highest pivot and the
        // top at the lowest, so the heights between hold as well. For the tank this means a bottom
        // no higher than 0.2 and a top of at least 2.3, which is 0.8 + 1.5.
        float bottom = box->center.y - box->size.y * 0.5f;
        float top = box->center.y + box->size.y * 0.5f;
        // The lane: units stand on y = 0 and are about a unit tall.
        EXPECT_LE(r.highest + bottom, 0.2f);
        EXPECT_GE(r.lowest + top, 0.8f);
    }
}

TEST_F(SupportSceneTest, TemplatesLineUpWithoutTouching) {
    GameObject* templates = named("templates");
    for (std::size_t i = 0; i < templates->childCount(); ++i) {
        // Starting at i + 1 compares each pair once and no template with itself. The children
        // include the bomb that buildSupportObjects adds, so it too must keep 4 units from the
        // heroes.
        for (std::size_t j = i + 1; j < templates->childCount(); ++j) {
            float dx = templates->childAt(i)->transform.localPosition().x -
                       templates->childAt(j)->transform.localPosition().x;
            EXPECT_GE(std::fabs(dx), 4.0f)
                << templates->childAt(i)->name() << " / " << templates->childAt(j)->name();
        }
    }
}

TEST_F(SupportSceneTest, NineButtonsRunLeftToRightAlongTheBottom) {
    const char* order[] = {"h1", "h2", "h3", "h4", "h5", "s1", "s2", "s3", "superBox"};
    // Lies left of the canvas, so the first button passes the comparison wherever it stands.
    float lastX = -1.0f;
    for (const char* name : order) {
        SCOPED_TRACE(name);
        GameObject* b = named(name);
        ASSERT_NE(b, nullptr);
        Vec2 c = b->getComponent<UiRect>()->canvasCentre();
        Vec2 size = b->getComponent<UiRect>()->size;
        EXPECT_GT(c.x, lastX);
        EXPECT_GE(c.x - size.x / 2, 0.0f);
        EXPECT_LE(c.x + size.x / 2, 1280.0f);
        EXPECT_LE(c.y + size.y / 2, 720.0f);
        // Canvas y grows downwards and 720 is the bottom edge, so each centre must lie in the
        // lowest 112 units, at a y of 608 or more.
        EXPECT_GE(c.y, 720.0f - 112.0f);
        lastX = c.x;
        ASSERT_NE(b->getComponent<IconHero>(), nullptr);
        EXPECT_EQ(b->getComponent<Button>()->message, "touchme");
        Image* mask = b->child("iconmask")->getComponent<Image>();
        EXPECT_EQ(mask->fillMethod, Image::FillMethod::Radial360);
        EXPECT_EQ(mask->fillAmount, 0.0f);
        EXPECT_EQ(b->getComponent<IconHero>()->maskImage.get(), mask);
    }
    EXPECT_EQ(named("superBox")->getComponentInChildren<Text>()->gameObject()->name(), "count");
    EXPECT_EQ(topBar()->textNsuperbox.get(), named("superBox")->getComponentInChildren<Text>());
}

TEST_F(SupportSceneTest, TheTopBarHidesTheLocksTheLevelHasOpened) {
    PanelTopBar* bar = topBar();
    struct Bound {
        Handle<GameObject>* field;
        const char* slot;
        const char* lock;
        int opensAt;
    };
    const Bound bound[] = {
        {&bar->lock1, "h3", "lock1", 1},
        {&bar->lock2, "h4", "lock2", 2},
        {&bar->lock3, "h5", "lock3", 3},
        {&bar->lock4, "s1", "lock4", 1},
        {&bar->lock5, "s2", "lock5", 2},
        {&bar->lock6, "s3", "lock6", 3},
        {&bar->locksupport, "superBox", "locksupport", 1},
    };
    for (const Bound& b : bound) {
        EXPECT_EQ(b.field->get(), named(b.slot)->child(b.lock)) << b.lock;
        EXPECT_TRUE(b.field->get()->activeSelf()) << b.lock << " starts visible";
    }
    data().cLevel = 2;
    bar->refreshView();
    // At level 2 the locks that open at 1 and 2 must be hidden, leaving only those of h5 and s3,
    // which open at 3.
    for (const Bound& b : bound) EXPECT_EQ(b.field->get()->activeSelf(), b.opensAt > 2) << b.lock;
}

TEST_F(SupportSceneTest, TapsOnTheBarReachTheButtonsThroughMasksAndLocks) {
    // At level 0 h1 works and h3 is still locked, so the two taps cover both outcomes: a deployed
    // hero and an unlock tip.
    data().cLevel = 0;
    runtime->frame(0.02f);
    Vec2 h1 = named("h1")->getComponent<UiRect>()->canvasCentre();
    ASSERT_TRUE(UiEvents::tap(h1));
    EXPECT_EQ(data().heroBuild, 1);
    EXPECT_NE(GameObject::find("new_blademan"), nullptr);
    Vec2 h3 = named("h3")->getComponent<UiRect>()->canvasCentre();
    ASSERT_TRUE(UiEvents::tap(h3));
    EXPECT_EQ(named("PanelTip")->getComponent<TipRecorder>()->tips,
              std::vector<std::string>{"notUnlocked 1"});
}

}  // namespace
}  // namespace hg
