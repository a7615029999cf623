/*
 * Checks the angle constants and the ways of building a Quat. Rotations are mostly judged by what
 * they do to vectors and not by their components, because q and -q are the same turn.
 */
#include "platform/math.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace hg {
namespace {

void expectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(AngleConstants, AgreeWithEachOtherAndWithTheLibrary) {
    EXPECT_FLOAT_EQ(kPi, static_cast<float>(std::acos(-1.0)));
    EXPECT_FLOAT_EQ(kTwoPi, 2 * kPi);
    EXPECT_FLOAT_EQ(kRadToDeg, static_cast<float>(180.0 / std::acos(-1.0)));
    EXPECT_FLOAT_EQ(kDegToRad, static_cast<float>(std::acos(-1.0) / 180.0));
    EXPECT_FLOAT_EQ(kRadToDeg * kDegToRad, 1.0f);
}

TEST(Quat, TurnsAboutZByTheGivenDegreesAndReadsThemBack) {
    // The angles stay within half a turn either way, where the reading is unambiguous. For 30
    // degrees the x axis must land on about (0.866, 0.5, 0).
    const float angles[] = {0, 30, 90, -45, 179};
    for (float degrees : angles) {
        Quat q = Quat::fromAxisAngle({0, 0, 1}, degrees);
        EXPECT_NEAR(q.zDegrees(), degrees, 1e-3f) << degrees;
        float r = degrees * kDegToRad;
        expectNear(q.rotate({1, 0, 0}), {std::cos(r), std::sin(r), 0});
    }
}

// A half turn has w = 0 and a matrix trace of -1; about x the diagonal is 1, -1, -1. A conversion
// that divides by w breaks down there and must start from the largest diagonal element.
TEST(Quat, FromAxesRebuildsTheRotationOfItsColumns) {
    // One rotation per branch of the conversion: small turn, and half turns about x, y and z.
    const Quat rotations[] = {Quat::fromEuler({10, 20, 30}), Quat::fromAxisAngle({1, 0, 0}, 180),
                              Quat::fromAxisAngle({0, 1, 0}, 180),
                              Quat::fromAxisAngle({0, 0, 1}, 180)};
    for (const Quat& q : rotations) {
        Quat rebuilt =
            Quat::fromAxes(q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1}));
        for (const Vec3& v : {Vec3{1, 2, 3}, Vec3{-0.5f, 0, 4}})
            expectNear(rebuilt.rotate(v), q.rotate(v), 1e-4f);
    }
}

TEST(Quat, LookRotationFacesTheGivenDirectionWithYUp) {
    // Straight up is parallel to the up axis, so their cross product is zero and gives no sideways
    // axis. The slanted directions have one.
    const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {-1, -0.3f, 0.2f}, {0, 1, 0}, {0.1f, -1, 0}};
    for (const Vec3& d : directions) {
        Quat q = Quat::lookRotation(d);
        expectNear(q.rotate({0, 0, 1}), d.normalized());
        EXPECT_GE(q.rotate({0, 1, 0}).y, -1e-5f) << "the up axis never points down";
    }
    expectNear(Quat::lookRotation({}).rotate({1, 2, 3}), {1, 2, 3});  // no direction: no turn
}

}  // namespace
}  // namespace hg
