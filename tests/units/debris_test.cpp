// Debris bursts apart under physics and removes itself, with all its pieces, after 2 s.
#include <gtest/gtest.h>

#include <string>

#include "units/debris.hpp"
#include "units/unit_field.hpp"

namespace hg::test {
namespace {

// Measures a burst by comparing the heights of the numbered pieces before and after it.
class Debris : public UnitField {
protected:
    // Pieces are named p1 up to p(count), and the lookup is not checked for null, so count must
    // not exceed what the debris has: 5 for units, 10 for the house.
    static std::vector<Vec3> piecePositions(const GameObject& debris, int count) {
        std::vector<Vec3> at;
        for (int i = 1; i <= count; ++i)
            at.push_back(debris.child("p" + std::to_string(i))->transform.position());
        return at;
    }
    // Both lists must come from the same debris with the same count, since pieces are matched by
    // index. A rise of 0.2 or less is not counted, so slight jitter does not pass for a burst.
    static int piecesRisen(const std::vector<Vec3>& before, const std::vector<Vec3>& after) {
        int n = 0;
        for (std::size_t i = 0; i < before.size(); ++i) n += after[i].y > before[i].y + 0.2f;
        return n;
    }
};

TEST_F(Debris, UnitPiecesBurstOnExplodeAndVanishAfterTwoSeconds) {
    for (const char* kind : {"heropieces", "zombiepieces"}) {
        SCOPED_TRACE(kind);
        GameObject* debris = rt->instantiate(*templ(kind), {0, 0, 0});
        // The raw pointer cannot show that the debris is gone; the handle turns false once the
        // object is destroyed.
        Handle<GameObject> alive(debris);
        frames(5);
        std::vector<Vec3> still = piecePositions(*debris, 5);
        EXPECT_EQ(piecesRisen(still, piecePositions(*debris, 5)), 0) << "kinematic until the burst";
        debris->sendMessage("explode");
        seconds(0.2);
        EXPECT_EQ(piecesRisen(still, piecePositions(*debris, 5)), 5);
        // This makes 1.95 s since the burst, just before the end; the next 0.1 s passes the 2 s
        // mark.
        seconds(1.75);
        ASSERT_TRUE(alive);
        seconds(0.1);
        EXPECT_FALSE(alive);
    }
}

TEST_F(Debris, HouseDebrisBurstsWhenItsBehaviourIsFirstEnabled) {
    GameObject* debris = house->child("housedestroy");
    ASSERT_NE(debris, nullptr);
    auto* burst = debris->getComponent<houseCrisp>();
    ASSERT_NE(burst, nullptr);
    Handle<GameObject> alive(debris);
    std::vector<Vec3> still = piecePositions(*debris, 10);
    // The second spent waiting must not count towards the lifetime, which starts with the burst.
    seconds(1);
    EXPECT_EQ(piecesRisen(still, piecePositions(*debris, 10)), 0) << "waits while disabled";
    // Without its parent the debris no longer moves or vanishes with the house.
    debris->setParent(nullptr);
    burst->setEnabled(true);
    seconds(0.2);
    EXPECT_EQ(piecesRisen(still, piecePositions(*debris, 10)), 10);
    for (const Vec3& p : piecePositions(*debris, 10))
        EXPECT_FLOAT_EQ(p.z, 0.0f) << "2D pieces stay in the plane";
    // Together with the 0.2 s above this is 2.05 s after the burst.
    seconds(1.85);
    EXPECT_FALSE(alive);
}

TEST_F(Debris, NoPieceOutlivesTwoSecondsHoweverManyUnitsDie) {
    for (int i = 0; i < 30; ++i) {
        GameObject* z =
            spawnZombie(i % 2 ? "zombie1" : "faster", -3.0f + 0.2f * static_cast<float>(i));
        z->sendMessage("hurt", 1000);
        // Every third pass, from 0 to 27, also kills a hero: 10 heroes beside the 30 zombies, all
        // without a frame in between.
        if (i % 3 == 0)
            spawnHero("blademan", -4.0f + 0.1f * static_cast<float>(i))->sendMessage("hurt", 1000);
    }
    frames(1);
    EXPECT_EQ(countNamed("zombiepieces"), 30);
    EXPECT_EQ(countNamed("heropieces"), 10);
    seconds(2.05);
    EXPECT_EQ(countNamed("zombiepieces"), 0);
    EXPECT_EQ(countNamed("heropieces"), 0);
}

}  // namespace
}  // namespace hg::test
