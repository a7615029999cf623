#pragma once
#include <cmath>

namespace hg {

// The angle constants, written once. The two conversion factors are the floats nearest to
// 180 / pi and pi / 180 (computing them from the float pi would land one step off).
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530718f;
inline constexpr float kRadToDeg = 57.2957795f;
inline constexpr float kDegToRad = 0.0174532925f;

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }

    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    Vec3 scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(dot(*this)); }
    float sqrLength() const { return dot(*this); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
};

// Unit quaternion for rotations; most of the game only turns about z.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat fromAxisAngle(const Vec3& axis, float degrees) {
        Vec3 a = axis.normalized();
        float h = degrees * kPi / 360.0f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
    static Quat fromEuler(const Vec3& deg) {
        return fromAxisAngle({0, 1, 0}, deg.y) * fromAxisAngle({1, 0, 0}, deg.x) *
               fromAxisAngle({0, 0, 1}, deg.z);
    }
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Vec3 rotate(const Vec3& v) const {
        Vec3 u{x, y, z};
        Vec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    // Rotation about z in degrees (what 2D drawing needs).
    float zDegrees() const {
        return std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    }
    // The rotation whose columns are the unit axes x, y and z.
    static Quat fromAxes(const Vec3& x, const Vec3& y, const Vec3& z) {
        float trace = x.x + y.y + z.z;
        if (trace > 0) {
            float s = std::sqrt(trace + 1.0f) * 2;
            return {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
        }
        if (x.x > y.y && x.x > z.z) {
            float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2;
            return {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
        }
        if (y.y > z.z) {
            float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2;
            return {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
        }
        float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2;
        return {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    // The rotation that looks along `forward` (its z axis) with y up; none for a zero vector.
    static Quat lookRotation(const Vec3& forward) {
        Vec3 z = forward.normalized();
        if (z.sqrLength() == 0) return identity();
        Vec3 x = Vec3{0, 1, 0}.cross(z);
        // Looking straight up or down: any sideways axis will do; keep x to the right.
        if (x.sqrLength() < 1e-12f) x = Vec3{1, 0, 0};
        x = x.normalized();
        return fromAxes(x, z.cross(x), z);
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace hg
