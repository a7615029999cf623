#include "platform/physics/shape_math.hpp"

#include <algorithm>
#include <cmath>

namespace hg::physics {
namespace {

Vec3 absVec(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vec3 axisVector(int direction) {
    if (direction == 0) return {1, 0, 0};
    if (direction == 2) return {0, 0, 1};
    return {0, 1, 0};
}

float component(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Point of segment [a, b] nearest to p.
Vec3 nearestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = ab.sqrLength();
    if (len2 <= 0.0f) return a;
    float t = std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments [p1, q1] and [p2, q2] (closest points of two segments).
float segmentDistance2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrLength(), e = d2.sqrLength(), f = d2.dot(r);
    float s = 0.0f, t = 0.0f;
    if (a <= 1e-12f && e <= 1e-12f) return r.sqrLength();
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = d1.dot(r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = d1.dot(d2), denom = a * e - b * b;
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrLength();
}

// Offset of p from the box's closest point, in the box's axes (zero inside).
Vec3 boxOutside(const WorldShape& box, const Vec3& p, Vec3& local) {
    Vec3 d = p - box.center;
    local = {d.dot(box.axes[0]), d.dot(box.axes[1]), d.dot(box.axes[2])};
    Vec3 clamped{std::clamp(local.x, -box.half.x, box.half.x),
                 std::clamp(local.y, -box.half.y, box.half.y),
                 std::clamp(local.z, -box.half.z, box.half.z)};
    return local - clamped;
}

// Entry of a ray starting outside a sphere; no hit when it points away or misses.
bool raySphere(const Vec3& centre, float radius, const Vec3& o, const Vec3& d, float& t) {
    Vec3 m = o - centre;
    float c = m.sqrLength() - radius * radius;
    float b = m.dot(d);
    if (c <= 0.0f || b > 0.0f) return false;
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool rayBox(const WorldShape& box, const Vec3& o, const Vec3& d, float& t, Vec3& normal) {
    Vec3 local;
    if (boxOutside(box, o, local).sqrLength() <= 0.0f) return false;
    Vec3 dir{d.dot(box.axes[0]), d.dot(box.axes[1]), d.dot(box.axes[2])};
    float enter = 0.0f, leave = INFINITY;
    int enterAxis = -1;
    float enterSign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        float p = component(local, i), v = component(dir, i), h = component(box.half, i);
        if (std::fabs(v) < 1e-12f) {
            if (p < -h || p > h) return false;
            continue;
        }
        float t0 = (-h - p) / v, t1 = (h - p) / v;
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (enterAxis < 0) return false;
    t = enter;
    normal = box.axes[enterAxis] * enterSign;
    return true;
}

bool rayCapsule(const WorldShape& cap, const Vec3& o, const Vec3& d, float& t, Vec3& normal) {
    if (containsPoint(cap, o)) return false;
    float best = INFINITY;
    Vec3 axis = cap.b - cap.a;
    float len = axis.length();
    if (len > 0.0f) {
        Vec3 u = axis / len;
        Vec3 m = o - cap.a;
        Vec3 mp = m - u * m.dot(u), dp = d - u * d.dot(u);
        float qa = dp.sqrLength(), qb = mp.dot(dp), qc = mp.sqrLength() - cap.radius * cap.radius;
        float disc = qb * qb - qa * qc;
        if (qc > 0.0f && qa > 1e-12f && qb < 0.0f && disc >= 0.0f) {
            float tc = (-qb - std::sqrt(disc)) / qa;
            float along = (m + d * tc).dot(u);
            if (along >= 0.0f && along <= len) best = tc;
        }
    }
    float ts;
    if (raySphere(cap.a, cap.radius, o, d, ts)) best = std::min(best, ts);
    if (raySphere(cap.b, cap.radius, o, d, ts)) best = std::min(best, ts);
    if (!(best < INFINITY)) return false;
    t = best;
    Vec3 p = o + d * t;
    normal = (p - nearestOnSegment(cap.a, cap.b, p)).normalized();
    return true;
}

// Squared distance from a box to segment [a, b]: the distance to the box is convex along the
// segment, so a golden-section search converges to the minimum.
float boxSegmentDistance2(const WorldShape& box, const Vec3& a, const Vec3& b) {
    Vec3 local;
    auto at = [&](float t) { return boxOutside(box, a + (b - a) * t, local).sqrLength(); };
    if ((b - a).sqrLength() <= 1e-12f) return at(0.0f);
    const float g = 0.618034f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 30 && f1 > 0.0f && f2 > 0.0f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = at(x2);
        }
    }
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

// Bounds of the squared distance from a box to segment [a, b]. Below: the gaps between the box
// and the segment's extent along each box axis (no two points, one in each, are nearer along an
// axis). Above: the distance at the segment's point nearest the box's centre. For an upright
// box and a segment along one of its axes (an upright capsule) both are the exact distance.
void boxSegmentBounds(const WorldShape& box, const Vec3& a, const Vec3& b, float& below,
                      float& above) {
    Vec3 la, lb;
    boxOutside(box, a, la);
    boxOutside(box, b, lb);
    below = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(component(la, i), component(lb, i));
        float hi = std::max(component(la, i), component(lb, i));
        float h = component(box.half, i);
        float gap = std::max({0.0f, lo - h, -h - hi});
        below += gap * gap;
    }
    Vec3 local;
    above = boxOutside(box, nearestOnSegment(a, b, box.center), local).sqrLength();
}

bool isUprightBox(const WorldShape& s) {
    return s.axes[0] == Vec3{1, 0, 0} && s.axes[1] == Vec3{0, 1, 0} && s.axes[2] == Vec3{0, 0, 1};
}

// Separating-axis test of two boxes: the 3 + 3 face axes and the 9 edge cross products.
// Between two upright boxes every axis that is not zero is a world axis, whose test reduces
// exactly (to the bit: the other terms are zeros) to comparing one coordinate of the centres'
// difference with the sum of the half lengths along it.
bool boxesOverlap(const WorldShape& p, const WorldShape& q) {
    Vec3 d = q.center - p.center;
    if (isUprightBox(p) && isUprightBox(q))
        return std::fabs(d.x) <= p.half.x + q.half.x && std::fabs(d.y) <= p.half.y + q.half.y &&
               std::fabs(d.z) <= p.half.z + q.half.z;
    Vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = p.axes[i];
    for (int i = 0; i < 3; ++i) axes[n++] = q.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[n++] = p.axes[i].cross(q.axes[j]);
    for (const Vec3& axis : axes) {
        if (axis.sqrLength() < 1e-10f) continue;  // parallel edges: covered by the face axes
        float rp = 0.0f, rq = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rp += std::fabs(p.axes[i].dot(axis)) * component(p.half, i);
            rq += std::fabs(q.axes[i].dot(axis)) * component(q.half, i);
        }
        if (std::fabs(d.dot(axis)) > rp + rq) return false;
    }
    return true;
}

}  // namespace

void placeShapeInto(WorldShape& s, const Pose& pose, const ColliderDesc& desc, ShapeFrame* frame) {
    const Quat& q = pose.rotation;
    bool turned = q.x != 0.0f || q.y != 0.0f || q.z != 0.0f;  // most objects never turn
    auto rotate = [&](const Vec3& v) { return turned ? q.rotate(v) : v; };
    s.kind = desc.shape;
    Vec3 offset = rotate(desc.center), ext, along;
    if (desc.shape == ShapeKind::Box) {
        s.axes[0] = rotate({1, 0, 0});
        s.axes[1] = rotate({0, 1, 0});
        s.axes[2] = rotate({0, 0, 1});
        Vec3 h = absVec(desc.size) * 0.5f;
        s.half = {std::max(h.x, minExtent), std::max(h.y, minExtent), std::max(h.z, minExtent)};
        s.radius = 0;
        Vec3 ax = absVec(s.axes[0]), ay = absVec(s.axes[1]), az = absVec(s.axes[2]);
        ext = ax * s.half.x + ay * s.half.y + az * s.half.z;
    } else {
        s.axes[0] = s.axes[1] = s.axes[2] = s.half = Vec3{};
        s.radius = std::max(std::fabs(desc.radius), minExtent);
        float halfCore = 0.0f;
        if (desc.shape == ShapeKind::Capsule)
            halfCore = std::max(0.0f, std::fabs(desc.height) * 0.5f - s.radius);
        along = rotate(axisVector(desc.direction)) * halfCore;
        ext = absVec(along) + Vec3{s.radius, s.radius, s.radius};
    }
    ShapeFrame own{q, offset, along, ext};
    moveShape(s, own, pose.position);
    if (frame) *frame = own;
}

WorldShape placeShape(const Pose& pose, const ColliderDesc& desc, ShapeFrame* frame) {
    WorldShape s;
    placeShapeInto(s, pose, desc, frame);
    return s;
}

float shapeVolume(const ColliderDesc& desc) {
    if (desc.shape == ShapeKind::Box) {
        Vec3 e = absVec(desc.size);
        return std::max(e.x * e.y * e.z, 1e-9f);
    }
    float r = std::fabs(desc.radius);
    float sphere = 4.0f / 3.0f * kPi * r * r * r;
    if (desc.shape == ShapeKind::Sphere) return std::max(sphere, 1e-9f);
    float core = std::max(0.0f, std::fabs(desc.height) - 2.0f * r);
    return std::max(sphere + kPi * r * r * core, 1e-9f);
}

bool sphereMeets(const WorldShape& shape, const Vec3& centre, float radius) {
    if (shape.kind == ShapeKind::Box) {
        Vec3 local;
        return boxOutside(shape, centre, local).sqrLength() <= radius * radius;
    }
    float reach = radius + shape.radius;
    return (centre - nearestOnSegment(shape.a, shape.b, centre)).sqrLength() <= reach * reach;
}

bool boxMeetsRoundBySearch(const WorldShape& box, const WorldShape& round) {
    return boxSegmentDistance2(box, round.a, round.b) <= round.radius * round.radius;
}

// The search decides only where the bounds leave it open: beyond a margin far wider than
// rounding at the field's distances, both bounds give the search's answer, at a tenth of its
// cost (a trigger zone beside a unit it does not touch costs thirty steps of the search).
bool boxMeetsRound(const WorldShape& box, const WorldShape& round) {
    constexpr float margin = 0.01f;
    float below = 0.0f, above = 0.0f;
    boxSegmentBounds(box, round.a, round.b, below, above);
    float r = round.radius, far = r + margin, near = r - margin;
    if (below > far * far) return false;
    if (near > 0.0f && above < near * near) return true;
    return boxMeetsRoundBySearch(box, round);
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.overlaps(b.bounds)) return false;
    bool boxA = a.kind == ShapeKind::Box, boxB = b.kind == ShapeKind::Box;
    if (boxA && boxB) return boxesOverlap(a, b);
    if (boxA || boxB) return boxA ? boxMeetsRound(a, b) : boxMeetsRound(b, a);
    float reach = a.radius + b.radius;
    return segmentDistance2(a.a, a.b, b.a, b.b) <= reach * reach;
}

bool containsPoint(const WorldShape& shape, const Vec3& point) {
    return sphereMeets(shape, point, 0.0f);
}

bool rayHits(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance,
             float& distance, Vec3& normal) {
    float t = 0.0f;
    bool hit = false;
    if (shape.kind == ShapeKind::Box) {
        hit = rayBox(shape, origin, direction, t, normal);
    } else if (shape.kind == ShapeKind::Sphere) {
        hit = raySphere(shape.center, shape.radius, origin, direction, t);
        if (hit) normal = (origin + direction * t - shape.center).normalized();
    } else {
        hit = rayCapsule(shape, origin, direction, t, normal);
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    return true;
}

}  // namespace hg::physics
