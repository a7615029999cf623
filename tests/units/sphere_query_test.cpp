// The one sphere query of the units, strikes and missiles, against the physics query it wraps.
#include "units/sphere_query.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

class SphereQuery : public ::testing::Test {
protected:
    Runtime rt;
    GameObject* twoBoxes = nullptr;  // a zombie with two colliders, listed twice when both meet

    void SetUp() override {
        twoBoxes = placed("zombieA", "enemy", {0, 0, 0});
        box(twoBoxes, {0, 0.45f, 0}, false);
        box(twoBoxes, {0.2f, 0.45f, 0}, false);
        box(placed("zombieB", "enemy", {0.8f, 0, 0}), {0, 0.45f, 0}, true);  // a trigger
        box(placed("hero", "Player", {-0.5f, 0, 0}), {0, 0.45f, 0}, false);
        box(placed("rock", "Untagged", {0.3f, 0, 0}), {0, 0.2f, 0}, false);
        box(placed("far", "enemy", {5, 0, 0}), {0, 0.45f, 0}, false);
    }

    GameObject* placed(const std::string& name, const std::string& tag, const Vec3& at) {
        GameObject* o = rt.createObject(name);
        o->setTag(tag);
        o->transform.setLocalPosition(at);
        return o;
    }
    static void box(GameObject* o, const Vec3& centre, bool trigger) {
        auto* c = o->addComponent<BoxCollider>();
        c->center = centre;
        c->size = {0.3f, 0.9f, 0.4f};
        c->isTrigger = trigger;
    }

    // What the physics query itself reports, kept to the objects carrying `tag`.
    static std::vector<GameObject*> filtered(const Vec3& centre, float radius,
                                             const std::string& tag) {
        std::vector<GameObject*> out;
        for (Collider* c : Physics::overlapSphere(centre, radius)) {
            if (c->gameObject()->compareTag(tag)) out.push_back(c->gameObject());
        }
        return out;
    }
};

struct QueryCase {
    Vec3 centre;
    float radius;
    const char* tag;
    std::size_t expected;  // entries, so that no case passes by finding nothing on both sides
};

const QueryCase queryCases[] = {
    {{0, 0.5f, 0}, 0.5f, "enemy", 2},     // both boxes of one zombie
    {{0.4f, 0.5f, 0}, 0.6f, "enemy", 3},  // and the trigger of the next
    {{0, 0.5f, 0}, 1.0f, "Player", 1},    //
    {{0, 0.5f, 0}, 1.0f, "Untagged", 1},  // the rock; the ground-less scene has nothing else
    {{0, 0.5f, 0}, 10.0f, "enemy", 4},    // the far one too
    {{2.5f, 0.5f, 0}, 0.5f, "enemy", 0},  // nothing between them
};

TEST_F(SphereQuery, TaggedQueryListsWhatTheFilteredPhysicsQueryLists) {
    std::vector<GameObject*> got;
    for (const QueryCase& c : queryCases) {
        SCOPED_TRACE(std::string(c.tag) + " radius " + std::to_string(c.radius));
        objectsInSphere(c.centre, c.radius, TagName(c.tag), got);
        EXPECT_EQ(got, filtered(c.centre, c.radius, c.tag));
        EXPECT_EQ(got.size(), c.expected);
    }
}

TEST_F(SphereQuery, PlainQueryListsEveryColliderInThePhysicsOrder) {
    std::vector<GameObject*> expected;
    for (Collider* c : Physics::overlapSphere({0, 0.5f, 0}, 1.0f))
        expected.push_back(c->gameObject());
    std::vector<GameObject*> got;
    objectsInSphere({0, 0.5f, 0}, 1.0f, got);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), 5u);  // two boxes of one zombie, the trigger, the hero, the rock
}

TEST_F(SphereQuery, EachCallerKeepsItsOwnResultAndItsStorage) {
    static const TagName kZombies("enemy");
    static const TagName kHeroes("Player");
    std::vector<GameObject*> nearZombie, nearHero;
    objectsInSphere({0, 0.5f, 0}, 0.5f, kZombies, nearZombie);
    const std::vector<GameObject*> first = nearZombie;
    ASSERT_EQ(first, (std::vector<GameObject*>{twoBoxes, twoBoxes}));
    objectsInSphere({-0.5f, 0.5f, 0}, 0.3f, kHeroes, nearHero);
    EXPECT_EQ(nearZombie, first) << "another caller's query leaves this list alone";
    ASSERT_EQ(nearHero.size(), 1u);

    GameObject* const* storage = nearZombie.data();
    objectsInSphere({0, 0.5f, 0}, 0.5f, kZombies, nearZombie);
    EXPECT_EQ(nearZombie, first) << "a query replaces the list, it does not append";
    EXPECT_EQ(nearZombie.data(), storage) << "a list that is large enough is reused";
}

}  // namespace
}  // namespace hg
