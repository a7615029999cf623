// ColliderGrid::place against the plain path it stands for (a shape placed afresh and put):
// on random colliders that turn, move, cross slices, change team, leave and come back, both
// indexes hold the same shapes and frames to the bit and answer every query alike, in order.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/physics/collider_grid.hpp"

namespace hg::physics {
namespace {

// Comparing bytes also catches a 0 that became -0, a sign that == would let through.
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compared field by field, since padding between the fields of a WorldShape could differ without
// meaning anything.
bool sameShape(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && sameBits(a.center, b.center) && sameBits(a.axes[0], b.axes[0]) &&
           sameBits(a.axes[1], b.axes[1]) && sameBits(a.axes[2], b.axes[2]) &&
           sameBits(a.half, b.half) && std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 &&
           sameBits(a.a, b.a) && sameBits(a.b, b.b) && sameBits(a.bounds.min, b.bounds.min) &&
           sameBits(a.bounds.max, b.bounds.max);
}

// Each value is drawn once and handed to both grids, so they always see the same input, and the
// fixed seed makes a failing round repeatable.
struct Maker {
    std::mt19937 rng{11};
    float in(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    ColliderDesc desc() {
        const Layer layers[] = {Layer::Unit, Layer::Debris, Layer::Default, Layer::Trigger};
        ColliderDesc d;
        d.shape = static_cast<ShapeKind>(pick(3));
        d.layer = layers[pick(4)];
        d.isTrigger = pick(5) == 0;
        d.center = pick(2) ? Vec3{} : Vec3{in(-0.5f, 0.5f), in(0, 1), in(-0.2f, 0.2f)};
        // One in six gets 6, one in eight of the others gets 40 (about a tenth of all), and the
        // remaining seven tenths or so get 0.4.
        float scale = pick(6) == 0 ? 6.0f : (pick(8) == 0 ? 40.0f : 0.4f);  // some span, some wide
        d.size = {in(0.01f, scale), in(0.01f, scale), in(0.01f, 1)};
        d.radius = in(0.01f, scale * 0.5f);
        d.height = in(0, scale * 2);
        d.direction = pick(3);
        return d;
    }
    Quat rotation() {
        Quat q{in(-1, 1), in(-1, 1), in(-1, 1), in(-1, 1)};
        // Dividing by the length gives a unit rotation; below 1e-3 the division would mostly
        // magnify rounding, so no turn is used instead.
        float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return n < 1e-3f ? Quat{} : Quat{q.x / n, q.y / n, q.z / n, q.w / n};
    }
    // Mostly a small step with a little turn, as debris makes; sometimes a jump or no turn.
    Pose next(const Pose& was) {
        // One pose in ten is drawn afresh and owes nothing to the last, which carries the collider
        // far across the grid.
        if (pick(10) == 0) return {{in(-20, 20), in(-1, 3), in(-1, 1)}, rotation()};
        // A quarter of the small steps only shift the collider, and the others also turn it by up
        // to 9 degrees either way.
        Quat turn =
            pick(4) == 0 ? Quat{} : Quat::fromAxisAngle({in(-1, 1), in(-1, 1), 1}, in(-9, 9));
        Vec3 step{in(-0.15f, 0.15f), in(-0.15f, 0.15f), in(-0.05f, 0.05f)};
        return {was.position + step, turn * was.rotation};
    }
};

// Asks both grids the same random questions. Hits are compared as lists, so the same colliders in
// a different order count as a mismatch.
void expectSameAnswers(const ColliderGrid& plain, const ColliderGrid& placed, Maker& m, int round) {
    for (int q = 0; q < 12; ++q) {
        // Colliders are mostly placed within 20 of the middle, so a reach of 22 also asks at the
        // ends and just beyond them.
        Vec3 c{m.in(-22, 22), m.in(-1, 3), m.in(-0.5f, 0.5f)};
        float r = m.in(0.05f, 3);
        QueryFilter filter;
        filter.triggers = q % 3 != 0;
        std::vector<std::uint32_t> a, b;
        plain.overlapSphere(c, r, filter, a);
        placed.overlapSphere(c, r, filter, b);
        ASSERT_EQ(a, b) << "sphere, round " << round;
        for (Team team = 1; team < 4; ++team) {
            // The lists are reused, so they are emptied first to hold the hits of this query
            // alone.
            a.clear();
            b.clear();
            plain.overlapSphereTeam(c, r, team, filter, a);
            placed.overlapSphereTeam(c, r, team, filter, b);
            ASSERT_EQ(a, b) << "team sphere, round " << round;
            std::uint32_t na = 0, nb = 0;
            bool fa = plain.nearestOfTeam(c, r, team, filter, nullptr, nullptr, na);
            bool fb = placed.nearestOfTeam(c, r, team, filter, nullptr, nullptr, nb);
            ASSERT_EQ(fa, fb) << "nearest, round " << round;
            // The ids say something only when a collider was found, so they are compared only
            // then.
            if (fa) {
                ASSERT_EQ(na, nb) << "nearest, round " << round;
            }
        }
        a.clear();
        b.clear();
        // The box around the query sphere: with r = 2 it reaches 2 from c along each axis and is 4
        // wide.
        Aabb box{c - Vec3{r, r, r}, c + Vec3{r, r, r}};
        plain.overlapBounds(box, a);
        placed.overlapBounds(box, b);
        ASSERT_EQ(a, b) << "bounds, round " << round;
        Vec3 dir = Vec3{m.in(-1, 1), m.in(-0.3f, 0.3f), 0}.normalized();
        std::uint32_t sa = 0, sb = 0;
        float ta = 0, tb = 0;
        Vec3 nA, nB;
        bool ha = plain.raycast(c, dir, 10, filter, sa, ta, nA);
        bool hb = placed.raycast(c, dir, 10, filter, sb, tb, nB);
        ASSERT_EQ(ha, hb) << "ray, round " << round;
        if (ha) {
            // The distances are compared with == on purpose, as the two paths must agree exactly
            // and not just closely.
            ASSERT_TRUE(sa == sb && ta == tb && sameBits(nA, nB)) << "ray, round " << round;
        }
    }
}

TEST(ColliderGridPlace, HoldsAndAnswersWhatPlacingAfreshAndPuttingDo) {
    Maker m;
    ColliderGrid plain, placed;
    const std::uint32_t count = 150;
    std::vector<ColliderDesc> descs(count);
    std::vector<Pose> poses(count);
    std::vector<Team> teams(count);
    std::vector<bool> present(count, false);
    // Both frames are shared by all the colliders, so whatever place failed to write would still
    // hold another collider's values and show up in the comparison.
    ShapeFrame frameA, frameB;
    for (int round = 0; round < 120; ++round) {
        for (int op = 0; op < 60; ++op) {
            std::uint32_t i = static_cast<std::uint32_t>(m.pick(static_cast<int>(count)));
            // Only a collider that is in the grids is removed, about one time in twelve, and a
            // later operation on the same index brings it back.
            if (present[i] && m.pick(12) == 0) {
                plain.remove(i);
                placed.remove(i);
                present[i] = false;
                continue;
            }
            if (!present[i] || m.pick(20) == 0) descs[i] = m.desc();  // new, or reshaped
            if (m.pick(15) == 0) teams[i] = static_cast<Team>(m.pick(4));
            // A present collider moves on from its last pose; one that is new or coming back
            // starts near a random x, so its old place must not matter.
            poses[i] = present[i] ? m.next(poses[i]) : m.next({{m.in(-20, 20), 0, 0}, Quat{}});
            const ColliderDesc& d = descs[i];
            const Vec3& anchor = poses[i].position;
            // The plain path: the shape is computed from scratch and then put, with layer, trigger
            // flag, team and anchor passed separately. place takes the first two from the
            // description.
            plain.put(i, placeShape(poses[i], d, &frameA), layerBit(d.layer), d.isTrigger, teams[i],
                      &anchor);
            placed.place(i, poses[i], d, frameB, teams[i], anchor);
            present[i] = true;
            // Checked after each operation, so a mismatch is caught at the collider that caused it
            // and not only by a later query.
            ASSERT_EQ(std::memcmp(&frameA, &frameB, sizeof frameA), 0) << "frame, round " << round;
            ASSERT_TRUE(sameShape(plain.shape(i), placed.shape(i))) << "shape, round " << round;
        }
        expectSameAnswers(plain, placed, m, round);
        // Moves alone, which mostly stay in their slices, each followed by a search for the
        // nearest of its team close by.
        for (int op = 0; op < 10; ++op) {
            std::uint32_t i = static_cast<std::uint32_t>(m.pick(static_cast<int>(count)));
            if (!present[i]) continue;
            // A shift of at most 0.3 along x and one degree about z, with description and team
            // unchanged, so only the pose differs from what the grids hold.
            poses[i] = {poses[i].position + Vec3{m.in(-0.3f, 0.3f), 0, 0},
                        Quat::fromAxisAngle({0, 0, 1}, 1) * poses[i].rotation};
            const ColliderDesc& d = descs[i];
            plain.put(i, placeShape(poses[i], d, &frameA), layerBit(d.layer), d.isTrigger, teams[i],
                      &poses[i].position);
            placed.place(i, poses[i], d, frameB, teams[i], poses[i].position);
            // Asked within 0.6 of the new position and right after the move, so an entry still
            // standing at the old place could change the answer.
            Vec3 near = poses[i].position + Vec3{m.in(-0.6f, 0.6f), 0, 0};
            std::uint32_t na = 0, nb = 0;
            bool fa = plain.nearestOfTeam(near, 2, teams[i], {}, nullptr, nullptr, na);
            bool fb = placed.nearestOfTeam(near, 2, teams[i], {}, nullptr, nullptr, nb);
            ASSERT_TRUE(fa == fb && na == nb) << "nearest after a move, round " << round;
        }
        // Asked again because moves alone may leave entries behind that the first set of questions
        // came too early to see.
        expectSameAnswers(plain, placed, m, round);
    }
}

// The used shape starts as another random collider, often of another kind, so a field that the new
// kind does not need must still be written or the old value shows.
TEST(ShapeMath, PlacingIntoAUsedShapeWritesAllOfIt) {
    Maker m;
    for (int i = 0; i < 300; ++i) {
        ColliderDesc before = m.desc(), now = m.desc();
        // One pose in three has no turn, so placing without a rotation is covered as well.
        Pose pose{{m.in(-20, 20), m.in(-1, 2), 0}, m.pick(3) ? m.rotation() : Quat{}};
        WorldShape used = placeShape({{m.in(-20, 20), 0, 0}, m.rotation()}, before);
        ShapeFrame fresh, reused;
        WorldShape want = placeShape(pose, now, &fresh);
        placeShapeInto(used, pose, now, &reused);
        ASSERT_TRUE(sameShape(used, want)) << i;
        ASSERT_EQ(std::memcmp(&fresh, &reused, sizeof fresh), 0) << i;
    }
}

}  // namespace
}  // namespace hg::physics
