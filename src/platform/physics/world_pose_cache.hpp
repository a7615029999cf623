#pragma once
// The world pose and scale of an object that has parents, kept with the local values of the
// object and of each parent they were made from. While those hold the same bits, the kept
// values are what Transform::world would give (it reads nothing else), without its arithmetic:
// objects that stand still under others (templates, parts of parked vehicles) are read this way
// at every physics step.
#include <cstring>

#include "platform/math.hpp"
#include "platform/transform.hpp"

namespace hg {

class WorldPoseCache {
public:
    void read(const Transform& t, Vec3& position, Quat& rotation, Vec3& scale) {
        if (!t.parentTransform()) {  // the local values are the world ones: nothing to keep
            position = t.localPosition();
            rotation = t.localRotation();
            scale = t.localScale();
            return;
        }
        if (!holds(t)) refill(t);
        position = position_;
        rotation = rotation_;
        scale = scale_;
    }

private:
    static constexpr int maxDepth = 4;  // deeper chains are worked out every time
    struct Local {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    static bool same(const Transform& t, const Local& kept) {
        return std::memcmp(&t.localPosition(), &kept.position, sizeof(Vec3)) == 0 &&
               std::memcmp(&t.localRotation(), &kept.rotation, sizeof(Quat)) == 0 &&
               std::memcmp(&t.localScale(), &kept.scale, sizeof(Vec3)) == 0;
    }
    bool holds(const Transform& t) const {
        const Transform* at = &t;
        for (int level = 0; level < depth_; ++level, at = at->parentTransform()) {
            if (!at || !same(*at, chain_[level])) return false;
        }
        return depth_ > 0 && at == nullptr;
    }
    void refill(const Transform& t) {
        t.world(position_, rotation_, scale_);
        depth_ = 0;
        for (const Transform* at = &t; at; at = at->parentTransform(), ++depth_) {
            if (depth_ == maxDepth) {
                depth_ = 0;  // too deep to keep
                return;
            }
            chain_[depth_] = {at->localPosition(), at->localRotation(), at->localScale()};
        }
    }

    Local chain_[maxDepth];
    int depth_ = 0;  // levels kept; 0: nothing kept
    Vec3 position_, scale_;
    Quat rotation_;
};

}  // namespace hg
