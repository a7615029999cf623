#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

// The tagged query must give exactly what a sphere query filtered by tag gives, in the same
// order (units break ties between equally near targets by that order), whatever the crowd does:
// moves, tag changes, clones tagged after they are made, deactivation, removal.
std::vector<GameObject*> filtered(const Vec3& centre, float radius, const TagName& tag) {
    std::vector<GameObject*> all, out;
    Physics::overlapSphereObjects(centre, radius, all);
    for (GameObject* o : all) {
        if (o->compareTag(tag)) out.push_back(o);
    }
    return out;
}

const char* const kTags[] = {"Player", "enemy", "Untagged", "bystander"};

struct Crowd {
    Runtime rt;
    std::mt19937 rng{5};
    std::vector<GameObject*> units;
    GameObject* unitTemplate = nullptr;

    Crowd() {
        GameObject* house = rt.createObject("house");  // wide, like the house and the ground
        house->transform.localPosition = {-8, 0, 0};
        house->setTag("Player");
        house->addComponent<BoxCollider>()->size = {3, 3, 1};
        GameObject* ground = rt.createObject("ground");
        ground->addComponent<BoxCollider>()->size = {60, 1, 4};
        unitTemplate = rt.createObject("unit");
        unitTemplate->transform.localPosition = {0, -50, 0};
        auto* body = unitTemplate->addComponent<CapsuleCollider>();
        body->radius = 0.25f;
        body->height = 1.0f;
        auto* sense = unitTemplate->addComponent<SphereCollider>();  // two entries per unit
        sense->isTrigger = true;
        sense->radius = 0.1f;
        for (int i = 0; i < 300; ++i) units.push_back(spawn());
        rt.frame(0.02f);
    }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    const char* anyTag() { return kTags[std::uniform_int_distribution<int>(0, 3)(rng)]; }
    // Clones come untagged from the template and are tagged once made, as the waves do.
    GameObject* spawn() {
        GameObject* unit = rt.instantiate(*unitTemplate, {uniform(-10, 10), uniform(0, 1), 0});
        unit->setTag(anyTag());
        return unit;
    }
    GameObject* anyUnit() {
        return units[std::uniform_int_distribution<std::size_t>(0, units.size() - 1)(rng)];
    }
    // One round of changes; tags change both before and after the step moves the crowd.
    void churn() {
        for (int i = 0; i < 40; ++i) anyUnit()->setTag(anyTag());
        for (GameObject* u : units) u->transform.translate({uniform(-0.4f, 0.4f), 0, 0});
        for (int i = 0; i < 5; ++i) anyUnit()->setActive(false);
        for (int i = 0; i < 5; ++i) anyUnit()->setActive(true);
        for (int i = 0; i < 5; ++i) {
            GameObject* gone = anyUnit();
            units.erase(std::find(units.begin(), units.end(), gone));
            rt.destroy(gone);
            units.push_back(spawn());
        }
        rt.frame(0.02f);
        for (int i = 0; i < 20; ++i) anyUnit()->setTag(anyTag());
    }
};

TEST(TaggedQuery, GivesWhatTheTagFilteredSphereQueryGives) {
    Crowd crowd;
    std::vector<GameObject*> got;
    int nonEmpty = 0;
    for (int round = 0; round < 30; ++round) {
        crowd.churn();
        for (int q = 0; q < 40; ++q) {
            Vec3 centre{crowd.uniform(-12, 12), crowd.uniform(-0.5f, 1.5f), 0};
            float radius = crowd.uniform(0.1f, 4.0f);
            TagName tag(kTags[q % 4]);
            Physics::overlapSphereTagged(centre, radius, tag, got);
            std::vector<GameObject*> expected = filtered(centre, radius, tag);
            ASSERT_EQ(got, expected) << "round " << round << " query " << q << " " << kTags[q % 4];
            nonEmpty += !expected.empty();
        }
    }
    EXPECT_GT(nonEmpty, 600);  // the queries really met crowds
}

TEST(TaggedQuery, SeesATagChangeAtOnce) {
    Crowd crowd;
    GameObject* unit = crowd.units.front();
    Vec3 at = unit->transform.position();
    std::vector<GameObject*> got;
    const std::string steps[] = {"enemy", "Untagged", "Player", "enemy"};  // a ghost's turns
    for (const std::string& tag : steps) {
        unit->setTag(tag);
        for (const char* asked : kTags) {
            Physics::overlapSphereTagged(at, 0.05f, TagName(asked), got);
            bool listed = std::find(got.begin(), got.end(), unit) != got.end();
            EXPECT_EQ(listed, tag == asked) << "tagged " << tag << ", asked " << asked;
        }
    }
}

// More tags than the index keeps teams for: the extra ones are answered by filtering.
TEST(TaggedQuery, AnswersTagsBeyondTheIndexedTeams) {
    Crowd crowd;
    for (int i = 0; i < 12; ++i)
        crowd.units[static_cast<std::size_t>(i)]->setTag("t" + std::to_string(i));
    std::vector<GameObject*> got;
    for (int i = 0; i < 12; ++i) {
        TagName tag("t" + std::to_string(i));
        Physics::overlapSphereTagged({0, 0.5f, 0}, 15.0f, tag, got);
        ASSERT_EQ(got.size(), 2u) << "t" << i;  // both colliders of the one unit so tagged
        EXPECT_EQ(got, filtered({0, 0.5f, 0}, 15.0f, tag));
    }
}

// The count of active objects per tag follows activation, tag changes and removal.
TEST(TagCount, FollowsActivationTagChangesAndRemoval) {
    Crowd crowd;
    auto walked = [&](const char* tag) {
        return static_cast<int>(crowd.rt.findObjectsWithTag(tag).size());
    };
    for (int round = 0; round < 5; ++round) {
        crowd.churn();
        crowd.units.front()->setActive(round % 2 == 0);
        for (const char* tag : kTags)
            ASSERT_EQ(GameObject::countActiveWithTag(TagName(tag)), walked(tag))
                << "round " << round << " " << tag;
    }
}

}  // namespace
}  // namespace hg
