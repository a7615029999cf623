#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

// Records the contacts its object hears of, by the other object's name.
class ContactProbe : public Cloneable<ContactProbe, Behaviour> {
public:
    std::vector<std::string> triggers, collisions;
    std::vector<Collider*> colliders;  // the other collider of each collision
    bool hideOther = false;            // deactivate the other object on contact

    void onTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject()->name());
        if (hideOther) other.gameObject()->setActive(false);
    }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c.gameObject->name());
        colliders.push_back(c.collider);
        if (hideOther) c.gameObject->setActive(false);
    }
};

// Moves its object along x every physics step, as units and the gust do.
class Walker : public Cloneable<Walker, Behaviour> {
public:
    float speed = 0.05f;
    void fixedUpdate() override { transform().translate({speed, 0, 0}); }
};

struct World {
    Runtime rt;
    GameObject* ground = nullptr;

    World() {
        ground = rt.createObject("ground");
        auto* box = ground->addComponent<BoxCollider>();
        box->center = {0, -0.5f, 0};
        box->size = {60, 1, 4};
        box->layer = physics::Layer::Ground;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.frame(0.02f);
    }
    physics::PhysicsWorld& world() {
        rt.system<PhysicsSystem>().flush();  // colliders added this frame enter the world
        return rt.system<PhysicsSystem>().world();
    }

    GameObject* ball(const std::string& name, Vec3 at, bool kinematic = false) {
        GameObject* o = rt.createObject(name);
        o->transform.setLocalPosition(at);
        auto* c = o->addComponent<SphereCollider>();
        c->radius = 0.25f;
        c->layer = physics::Layer::Missile;
        o->addComponent<Rigidbody>()->setKinematic(kinematic);
        return o;
    }
    GameObject* unit(const std::string& name, Vec3 at) {
        GameObject* o = rt.createObject(name);
        o->transform.setLocalPosition(at);
        auto* c = o->addComponent<CapsuleCollider>();
        c->radius = 0.25f;
        c->height = 1.0f;
        c->center = {0, 0.5f, 0};
        c->layer = physics::Layer::Unit;
        o->addComponent<Rigidbody>()->setKinematic(true);
        return o;
    }
    bool found(Vec3 at, float radius, const GameObject* who) {
        for (Collider* c : Physics::overlapSphere(at, radius))
            if (c->gameObject() == who) return true;
        return false;
    }
};

TEST(PhysicsComponents, DynamicBodyFallsMovesItsTransformAndEntersOnce) {
    World w;
    GameObject* bomb = w.ball("bomb", {0, 2, 0});
    auto* probe = bomb->addComponent<ContactProbe>();
    auto* groundProbe = w.ground->addComponent<ContactProbe>();
    w.steps(100);
    EXPECT_NEAR(bomb->transform.position().y, 0.25f, 0.03f);  // resting on the ground's top
    ASSERT_EQ(probe->collisions, std::vector<std::string>{"ground"});
    EXPECT_EQ(probe->colliders[0], w.ground->getComponent<BoxCollider>());
    EXPECT_EQ(groundProbe->collisions, std::vector<std::string>{"bomb"});
    EXPECT_TRUE(w.found({0, 0.25f, 0}, 0.05f, bomb));
}

// The world keeps the poses it was given while nothing moves them. A body that the step moved,
// put back by code exactly where the world was last given it, must go there.
TEST(PhysicsComponents, BodyPutBackWhereItWasLastGivenGoesThere) {
    World w;
    GameObject* bomb = w.ball("bomb", {0, 2, 0});
    auto* body = bomb->getComponent<Rigidbody>();
    w.steps(4);
    Vec3 given = bomb->transform.localPosition();  // what the next step starts from
    w.steps(1);
    float fellTo = bomb->transform.position().y;
    ASSERT_LT(fellTo, given.y);
    bomb->transform.setLocalPosition(given);
    body->setVelocity({0, 0, 0});
    w.steps(1);  // from `given` at rest: one step of falling, less than it had fallen
    float y = bomb->transform.position().y;
    EXPECT_GT(y, fellTo);
    EXPECT_NEAR(y, given.y - 9.81f * 0.02f * 0.02f, 1e-3f);
    EXPECT_TRUE(w.found({0, y, 0}, 0.05f, bomb));
}

TEST(PhysicsComponents, TriggerMovedByCodeMeetsKinematicUnitsOnce) {
    World w;
    GameObject* hero = w.unit("hero", {0, 0, 0});
    auto* heroProbe = hero->addComponent<ContactProbe>();
    GameObject* gust = w.rt.createObject("wind");
    gust->transform.setLocalPosition({-2, 1, 0});
    auto* zone = gust->addComponent<BoxCollider>();
    zone->size = {0.5f, 3, 1};
    zone->isTrigger = true;
    zone->layer = physics::Layer::Trigger;
    gust->addComponent<Walker>();
    auto* gustProbe = gust->addComponent<ContactProbe>();
    w.steps(80);  // the gust sweeps from x = -2 to x = 2, over the hero
    EXPECT_EQ(gustProbe->triggers, std::vector<std::string>{"hero"});
    EXPECT_EQ(heroProbe->triggers, std::vector<std::string>{"wind"});
    EXPECT_EQ(hero->transform.position().x, 0.0f);  // a trigger pushes nothing
}

TEST(PhysicsComponents, ThrownBombLeavesFromWhereCodePutIt) {
    // As a bomb thrower does: clone the kinematic template, lift it, make it dynamic, push it.
    World w;
    GameObject* tmpl = w.ball("bomb", {3, -50, 0}, true);
    GameObject* bomb = w.rt.instantiate(*tmpl, {1, 0, 0});
    bomb->transform.translate({0, 0.4f, 0});
    auto* body = bomb->getComponent<Rigidbody>();
    ASSERT_TRUE(body->isKinematic());  // the clone keeps the template's flag
    body->setKinematic(false);
    body->addForceAtPosition({100, 200, 0}, {-0.1f, 0, 0});
    w.steps(1);
    Vec3 v = body->velocity();
    EXPECT_NEAR(v.x, 2.0f, 1e-3f);
    EXPECT_NEAR(v.y, 4.0f - 9.81f * 0.02f, 1e-3f);
    // Lever arm from the bomb's centre (1, 0.4) to (-0.1, 0): torque -180 about z, clockwise.
    EXPECT_LT(body->angularVelocity().z, 0.0f);
    EXPECT_NEAR(bomb->transform.position().x, 1.0f + 2.0f * 0.02f, 1e-3f);
    EXPECT_EQ(tmpl->transform.position().y, -50.0f);  // the template stays where it was
    EXPECT_TRUE(tmpl->getComponent<Rigidbody>()->isKinematic());
}

TEST(PhysicsComponents, ClonesHaveTheirOwnCollidersAndCollideIndependently) {
    World w;
    GameObject* tmpl = w.ball("stone", {10, -50, 0}, true);
    tmpl->addComponent<ContactProbe>();
    std::size_t before = w.world().colliderCount();
    GameObject* a = w.rt.instantiate(*tmpl, {-3, 1, 0});
    GameObject* b = w.rt.instantiate(*tmpl, {3, 2, 0});
    a->getComponent<Rigidbody>()->setKinematic(false);
    b->getComponent<Rigidbody>()->setKinematic(false);
    w.steps(1);
    EXPECT_EQ(w.world().colliderCount(), before + 2);
    w.rt.destroy(tmpl);  // the template goes: the clones stay in the world
    w.steps(80);
    EXPECT_EQ(a->getComponent<ContactProbe>()->collisions, std::vector<std::string>{"ground"});
    EXPECT_EQ(b->getComponent<ContactProbe>()->collisions, std::vector<std::string>{"ground"});
    EXPECT_TRUE(w.found({-3, 0.25f, 0}, 0.05f, a));
    EXPECT_TRUE(w.found({3, 0.25f, 0}, 0.05f, b));
    EXPECT_EQ(w.world().colliderCount(), before + 1);  // the ground and two clones
}

TEST(PhysicsComponents, ActivationAndDestructionTakeCollidersOut) {
    World w;
    std::size_t baseline = w.world().engineObjectCount();
    GameObject* hero = w.unit("hero", {1, 0, 0});
    w.steps(1);
    ASSERT_TRUE(w.found({1, 0.5f, 0}, 0.1f, hero));
    hero->setActive(false);
    EXPECT_FALSE(w.found({1, 0.5f, 0}, 0.1f, hero));
    EXPECT_EQ(w.world().engineObjectCount(), baseline);
    hero->setActive(true);
    EXPECT_TRUE(w.found({1, 0.5f, 0}, 0.1f, hero));
    hero->getComponent<CapsuleCollider>()->setEnabled(false);
    EXPECT_FALSE(w.found({1, 0.5f, 0}, 0.1f, hero));
    hero->getComponent<CapsuleCollider>()->setEnabled(true);
    w.rt.destroy(hero);
    w.steps(1);  // removed at the end of the frame
    EXPECT_FALSE(w.found({1, 0.5f, 0}, 0.5f, hero));
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast({-5, 0.5f, 0}, {1, 0, 0}, 20, hit) == false);
    EXPECT_EQ(w.world().engineObjectCount(), baseline);
    EXPECT_EQ(w.world().objectCount(), 1u);  // the ground
}

TEST(PhysicsComponents, HandlerThatHidesTheOtherSideStopsItsDelivery) {
    World w;
    GameObject* bomb = w.ball("bomb", {0, 0.3f, 0});
    auto* bombProbe = bomb->addComponent<ContactProbe>();
    auto* groundProbe = w.ground->addComponent<ContactProbe>();
    bombProbe->hideOther = groundProbe->hideOther = true;  // whoever hears first hides the other
    w.steps(20);
    EXPECT_EQ(groundProbe->collisions.size() + bombProbe->collisions.size(), 1u);
    EXPECT_NE(bomb->activeSelf(), w.ground->activeSelf());
}

TEST(PhysicsComponents, FieldsSetAfterAddingTakeEffectAndLaterChangesNeedRefresh) {
    World w;
    GameObject* house = w.rt.createObject("basement");  // a live object: components enable at once
    house->transform.setLocalPosition({-7.5f, 0, 0});
    auto* box = house->addComponent<BoxCollider>();
    house->addComponent<Rigidbody>()->setKinematic(true);
    box->size = {2.5f, 2.5f, 2.5f};  // set after the body's flag, in the same frame
    box->center = {0, 1.25f, 0};
    EXPECT_TRUE(w.found({-6.3f, 2.4f, 0}, 0.01f, house));
    box->size = {1, 1, 1};
    EXPECT_TRUE(w.found({-6.3f, 2.4f, 0}, 0.01f, house));  // not applied yet
    box->refresh();
    EXPECT_FALSE(w.found({-6.3f, 2.4f, 0}, 0.01f, house));
    EXPECT_TRUE(w.found({-7.5f, 1.7f, 0}, 0.01f, house));
}

TEST(PhysicsComponents, CollidersFollowScaleAndMirroring) {
    World w;
    GameObject* saw = w.rt.createObject("saw");
    saw->transform.setLocalPosition({0, 5, 0});
    auto* box = saw->addComponent<BoxCollider>();
    box->center = {0.5f, 0, 0};
    box->size = {0.2f, 0.2f, 0.2f};
    w.steps(1);
    EXPECT_TRUE(w.found({0.5f, 5, 0}, 0.05f, saw));
    saw->transform.setLocalScale({-2, 2, 2});  // turned round and grown: centre at x = -1
    w.steps(1);
    EXPECT_FALSE(w.found({0.5f, 5, 0}, 0.05f, saw));
    EXPECT_TRUE(w.found({-1.15f, 5, 0}, 0.01f, saw));  // half size 0.2 around -1
    EXPECT_FALSE(w.found({-1.25f, 5, 0}, 0.01f, saw));
}

TEST(PhysicsComponents, ChildPiecesBurstFromTheirParentAndStayPlanar) {
    World w;
    GameObject* debris = w.rt.createObject("housedestroy");
    debris->transform.setLocalPosition({-7.5f, 1, 0});
    GameObject* piece = w.rt.createObject("p1", debris);
    piece->transform.setLocalPosition({0.5f, 0, 0});
    auto* c = piece->addComponent<BoxCollider>();
    c->size = {0.3f, 0.3f, 0.3f};
    c->layer = physics::Layer::Debris;
    auto* body = piece->addComponent<Rigidbody>();
    body->planar = true;
    body->setKinematic(true);
    w.steps(5);
    EXPECT_NEAR(piece->transform.position().x, -7.0f, 1e-5f);  // still, where its parent puts it
    body->setKinematic(false);
    body->addForceAtPosition({150, 300, 50}, {0, 0, 0});
    w.steps(10);
    Vec3 p = piece->transform.position();
    EXPECT_GT(p.x, -7.0f);
    EXPECT_GT(p.y, 1.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(body->velocity().z, 0.0f);
    EXPECT_NEAR(debris->transform.position().x, -7.5f, 0);  // the parent stays
}

}  // namespace
}  // namespace hg
