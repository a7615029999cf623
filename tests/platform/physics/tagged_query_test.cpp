#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    GameObject* wideTemplate = nullptr;

    Crowd() {
        GameObject* house = rt.createObject("house");  // wide, like the house and the ground
        house->transform.setLocalPosition({-8, 0, 0});
        house->setTag("Player");
        house->addComponent<BoxCollider>()->size = {3, 3, 1};
        GameObject* ground = rt.createObject("ground");
        ground->addComponent<BoxCollider>()->size = {60, 1, 4};
        unitTemplate = rt.createObject("unit");
        unitTemplate->transform.setLocalPosition({0, -50, 0});
        auto* body = unitTemplate->addComponent<CapsuleCollider>();
        body->radius = 0.25f;
        body->height = 1.0f;
        auto* sense = unitTemplate->addComponent<SphereCollider>();  // two entries per unit
        sense->isTrigger = true;
        sense->radius = 0.1f;
        // A third of the crowd is wider than the grid's slices, as the giants and wolves are.
        wideTemplate = rt.createObject("wide unit");
        wideTemplate->transform.setLocalPosition({0, -60, 0});
        auto* wideBody = wideTemplate->addComponent<CapsuleCollider>();
        wideBody->radius = 0.45f;
        wideBody->height = 1.2f;
        auto* wideSense = wideTemplate->addComponent<SphereCollider>();
        wideSense->isTrigger = true;
        wideSense->radius = 0.1f;
        for (int i = 0; i < 300; ++i) units.push_back(spawn());
        rt.frame(0.02f);
    }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    const char* anyTag() { return kTags[std::uniform_int_distribution<int>(0, 3)(rng)]; }
    // Clones come untagged from the template and are tagged once made, as the waves do.
    GameObject* spawn() {
        GameObject* from = uniform(0, 3) < 1 ? wideTemplate : unitTemplate;
        GameObject* unit = rt.instantiate(*from, {uniform(-10, 10), uniform(0, 1), 0});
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

// What a unit finds by sorting the tagged answer nearest first (a stable sort keeps the query's
// order among equally near ones) and taking the first one it accepts.
GameObject* nearestBySorting(const Vec3& centre, float radius, const TagName& tag,
                             Physics::AcceptObject accept, const void* context) {
    std::vector<GameObject*> got;
    Physics::overlapSphereTagged(centre, radius, tag, got);
    auto d2 = [&](GameObject* o) { return (o->transform.position() - centre).sqrLength(); };
    std::stable_sort(got.begin(), got.end(),
                     [&](GameObject* a, GameObject* b) { return d2(a) < d2(b); });
    for (GameObject* o : got) {
        if (!accept || accept(*o, context)) return o;
    }
    return nullptr;
}

bool oddName(const GameObject& o, const void* names) {
    const auto& odd = *static_cast<const std::vector<const GameObject*>*>(names);
    return std::find(odd.begin(), odd.end(), &o) == odd.end();
}

// The nearest-first query finds what sorting finds, ties included: half the rounds put the
// crowd on a coarse lattice around lattice centres, where many stand equally far.
TEST(NearestTagged, FindsWhatSortingTheTaggedAnswerFinds) {
    Crowd crowd;
    int found = 0, tied = 0;
    for (int round = 0; round < 30; ++round) {
        crowd.churn();
        bool lattice = round % 2 == 0;
        if (lattice) {
            for (GameObject* u : crowd.units) {
                Vec3 p = u->transform.position();
                u->transform.setPosition({std::round(p.x * 2) / 2, std::round(p.y), 0});
            }
            crowd.rt.frame(0.02f);  // the physics world takes the new places
        }
        std::vector<const GameObject*> rejected;
        for (int i = 0; i < 30; ++i) rejected.push_back(crowd.anyUnit());
        for (int q = 0; q < 40; ++q) {
            Vec3 centre{crowd.uniform(-12, 12), crowd.uniform(-0.5f, 1.5f), 0};
            if (lattice) centre = {std::round(centre.x * 2) / 2 + 0.25f, 0, 0};
            float radius = crowd.uniform(0.1f, 4.0f);
            TagName tag(kTags[q % 4]);
            bool picky = q % 3 == 0;
            Physics::AcceptObject accept = picky ? oddName : nullptr;
            GameObject* got = Physics::nearestTagged(centre, radius, tag, accept, &rejected);
            GameObject* expected = nearestBySorting(centre, radius, tag, accept, &rejected);
            ASSERT_EQ(got, expected) << "round " << round << " query " << q << " " << kTags[q % 4];
            found += expected != nullptr;
            if (!expected) continue;
            std::vector<GameObject*> all;
            Physics::overlapSphereTagged(centre, radius, tag, all);
            float d = (expected->transform.position() - centre).sqrLength();
            for (GameObject* o : all)
                tied += o != expected && (o->transform.position() - centre).sqrLength() == d;
        }
    }
    EXPECT_GT(found, 600);
    EXPECT_GT(tied, 100);  // equally near candidates were met, and the order broke the ties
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
