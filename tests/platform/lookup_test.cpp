// Look-ups by name and tag: the first active object in scene order, whatever the order of
// creation, renaming or tagging.
#include <gtest/gtest.h>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace hg {
namespace {

// Scene order goes down into children before the next root: holder, its child twin, then the root
// twin. Creation order would give the root twin first.
TEST(RuntimeLookup, FirstActiveInSceneOrderAmongNamesakes) {
    Runtime rt;
    GameObject* early = rt.createObject("holder");
    GameObject* root = rt.createObject("twin");
    GameObject* child =
        rt.createObject("twin", early);  // created later, but earlier in scene order
    EXPECT_EQ(rt.find("twin"), child);
    child->setActive(false);
    EXPECT_EQ(rt.find("twin"), root);
    root->setActive(false);
    EXPECT_EQ(rt.find("twin"), nullptr);
    // With both namesakes inactive, this look-up falls back on scene order alone, so the child
    // comes first again.
    EXPECT_EQ(rt.findIncludingInactive("twin"), child);
}

TEST(RuntimeLookup, RenamedAndClonedObjectsAreFoundByTheirNewNames) {
    Runtime rt;
    GameObject* o = rt.createObject("before");
    o->setName("after");
    EXPECT_EQ(rt.find("before"), nullptr);
    EXPECT_EQ(rt.find("after"), o);
    GameObject* clone = rt.instantiate(*o, {1, 0, 0});
    EXPECT_EQ(rt.find("after (Clone)"), clone);
    EXPECT_EQ(rt.find("after"), o);
    rt.destroy(o);
    // Destruction takes effect at the end of a frame, so one has to pass before the name is
    // expected to be gone.
    rt.frame();
    EXPECT_EQ(rt.find("after"), nullptr);
    EXPECT_EQ(rt.find("after (Clone)"), clone);
}

TEST(RuntimeLookup, TagsCompareByTheirText) {
    Runtime rt;
    GameObject* a = rt.createObject("a");
    GameObject* b = rt.createObject("b");
    a->setTag("enemy");
    b->setTag("enemy");
    EXPECT_TRUE(a->compareTag(TagName("enemy")));
    EXPECT_FALSE(a->compareTag(TagName("Player")));
    // An object that was never given a tag answers to "Untagged".
    EXPECT_TRUE(rt.createObject("c")->compareTag(TagName("Untagged")));
    EXPECT_EQ(rt.findObjectsWithTag("enemy"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(rt.findWithTag("enemy"), a);
    EXPECT_TRUE(rt.findObjectsWithTag("never given to anything").empty());
    // Retagging must also take the object out of the results for its old tag, which leaves b as
    // the first enemy.
    a->setTag("Player");
    EXPECT_EQ(rt.findWithTag("enemy"), b);
    EXPECT_TRUE(a->compareTag("Player"));
    // A clone takes over the tag its source has at that moment, not the earlier "enemy".
    GameObject* copy = rt.instantiate(*a, {});
    EXPECT_TRUE(copy->compareTag(TagName("Player")));
}

}  // namespace
}  // namespace hg
