#pragma once
#include <string>

#include "platform/math.hpp"

namespace hg {

class GameObject;

// Position, rotation and scale of an object, local to its parent; world values are derived.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    Vec3 position() const {
        return parent_ ? parent_->transformPoint(localPosition) : localPosition;
    }
    void setPosition(const Vec3& world);
    Quat rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }
    void setRotation(const Quat& world);
    Vec3 lossyScale() const {
        return parent_ ? parent_->lossyScale().scaled(localScale) : localScale;
    }
    // position(), rotation() and lossyScale() in one walk up the parents, by the same
    // arithmetic (the same values to the bit), for code that needs all three every step.
    void world(Vec3& position, Quat& rotation, Vec3& scale) const {
        if (parent_) {
            worldUnderParent(position, rotation, scale);
            return;
        }
        position = localPosition;
        rotation = localRotation;
        scale = localScale;
    }
    // setPosition(position) and setRotation(rotation), with one walk up the parents.
    void setWorld(const Vec3& position, const Quat& rotation);
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

    Vec3 transformPoint(const Vec3& local) const;         // local point → world
    Vec3 inverseTransformPoint(const Vec3& world) const;  // world point → local

    // Walks a path of child names, "a/b/c"; children may be inactive.
    GameObject* find(const std::string& path) const;

    GameObject* gameObject() const { return owner_; }
    const Transform* parentTransform() const { return parent_; }

private:
    friend class GameObject;
    void worldUnderParent(Vec3& position, Quat& rotation, Vec3& scale) const;
    GameObject* owner_;
    const Transform* parent_ = nullptr;  // the parent object's transform, kept by GameObject
};

}  // namespace hg
