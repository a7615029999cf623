#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace hg {

class GameObject;

// Position, rotation and scale of an object, local to its parent; world values are derived.
// Every change goes through the setters, so that what keeps world values of its own (the draw
// list) hears of it.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& local) {
        localPosition_ = local;
        changed();
    }
    void setLocalRotation(const Quat& local) {
        localRotation_ = local;
        changed();
    }
    void setLocalScale(const Vec3& local) {
        localScale_ = local;
        changed();
    }

    Vec3 position() const {
        return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
    }
    void setPosition(const Vec3& world);
    Quat rotation() const {
        return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    }
    void setRotation(const Quat& world);
    Vec3 lossyScale() const {
        return parent_ ? parent_->lossyScale().scaled(localScale_) : localScale_;
    }
    // position(), rotation() and lossyScale() in one walk up the parents, by the same
    // arithmetic (the same values to the bit), for code that needs all three every step.
    void world(Vec3& position, Quat& rotation, Vec3& scale) const {
        if (parent_) {
            worldUnderParent(position, rotation, scale);
            return;
        }
        position = localPosition_;
        rotation = localRotation_;
        scale = localScale_;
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
    void changed();  // tells the watch of the owner's transform, if one is kept
    GameObject* owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    const Transform* parent_ = nullptr;  // the parent object's transform, kept by GameObject
};

// Which watched transforms changed since the watcher last cleared the marks: one flag per
// watched object in a dense table, so that a watcher learns which of a thousand objects moved
// without reading any of them. An object is watched from the first slotOf() to its end.
class TransformWatch {
public:
    static std::uint32_t slotOf(GameObject& object);  // 0 is never a slot
    static bool changed(std::uint32_t slot) { return marks()[slot] != 0; }
    static void mark(std::uint32_t slot) { marks()[slot] = 1; }
    static void clearMarks();
    static void release(std::uint32_t slot);  // the object goes; its slot is given out again

private:
    static std::vector<std::uint8_t>& marks();
};

}  // namespace hg
