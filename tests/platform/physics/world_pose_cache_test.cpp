/*
 * Runs one cache over a three-level chain of objects while the chain is changed step by step, and
 * after each step compares the cached world pose of the leaf with the one its transform computes.
 * The steps are cumulative: each starts from the scene and the cache entries the previous one
 * left, so their order is part of the test.
 */
#include "platform/physics/world_pose_cache.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

void expectSameBits(WorldPoseCache& cache, const Transform& t, const char* what) {
    Vec3 p, s, wantP, wantS;
    Quat q, wantQ;
    cache.read(t, p, q, s);
    t.world(wantP, wantQ, wantS);
    // Bytes are compared instead of values, so a rounding difference in the last bit fails, and so
    // does -0 against 0, which == would let pass.
    EXPECT_EQ(std::memcmp(&p, &wantP, sizeof p), 0) << what;
    EXPECT_EQ(std::memcmp(&q, &wantQ, sizeof q), 0) << what;
    EXPECT_EQ(std::memcmp(&s, &wantS, sizeof s), 0) << what;
}

// Whatever changes along the chain, what the cache gives is what the transform works out.
TEST(WorldPoseCache, FollowsEveryChangeAlongTheChain) {
    Runtime rt;
    GameObject* root = rt.createObject("root");
    GameObject* middle = rt.createObject("middle", root);
    GameObject* leaf = rt.createObject("leaf", middle);
    GameObject* other = rt.createObject("other");
    root->transform.setLocalPosition({3, -50, 0});
    middle->transform.setLocalRotation(Quat::fromAxisAngle({0, 0, 1}, 30));
    middle->transform.setLocalScale({2, 2, 1});
    leaf->transform.setLocalPosition({0.5f, 0.25f, 0});
    struct Step {
        const char* what;
        void (*change)(GameObject* root, GameObject* middle, GameObject* leaf, GameObject* other);
    };
    // The second step changes nothing, so it checks a repeated read of an untouched chain. The
    // later ones change the leaf, then its ancestors, then the chain itself.
    const Step steps[] = {
        {"first read", [](GameObject*, GameObject*, GameObject*, GameObject*) {}},
        {"read again", [](GameObject*, GameObject*, GameObject*, GameObject*) {}},
        {"own position",
         [](GameObject*, GameObject*, GameObject* l, GameObject*) {
             l->transform.setLocalPosition(l->transform.localPosition() + Vec3{0.1f, 0, 0});
         }},
        {"parent turned",
         [](GameObject*, GameObject* m, GameObject*, GameObject*) {
             m->transform.setLocalRotation(Quat::fromAxisAngle({0, 0, 1}, 31));
         }},
        {"grandparent moved",
         [](GameObject* r, GameObject*, GameObject*, GameObject*) {
             Vec3 p = r->transform.localPosition();
             p.y = -49;
             r->transform.setLocalPosition(p);
         }},
        {"grandparent scaled",
         [](GameObject* r, GameObject*, GameObject*, GameObject*) {
             r->transform.setLocalScale({1, -1, 1});
         }},
        {"moved under another parent",
         [](GameObject*, GameObject*, GameObject* l, GameObject* o) {
             o->transform.setLocalPosition({7, 1, 0});
             l->setParent(o, false);
         }},
        {"now a root", [](GameObject*, GameObject*, GameObject* l,
                          GameObject*) { l->setParent(nullptr, false); }},
        {"under a parent again",
         [](GameObject*, GameObject* m, GameObject* l, GameObject*) { l->setParent(m, false); }},
    };
    // Declared outside the loop so that poses from earlier steps are still held; a new cache per
    // step could not show a stale one.
    WorldPoseCache cache;
    for (const Step& s : steps) {
        s.change(root, middle, leaf, other);
        expectSameBits(cache, leaf->transform, s.what);
    }
}

}  // namespace
}  // namespace hg
