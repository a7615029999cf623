#include "platform/transform.hpp"

#include "platform/game_object.hpp"

namespace hg {
namespace {
Vec3 divide(const Vec3& a, const Vec3& b) {
    auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
    return {a.x / safe(b.x), a.y / safe(b.y), a.z / safe(b.z)};
}
}  // namespace

void Transform::setPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
    localRotation = parent_ ? parent_->rotation().inverse() * world : world;
}

void Transform::worldUnderParent(Vec3& position, Quat& rotation, Vec3& scale) const {
    Vec3 parentPosition, parentScale;
    Quat parentRotation;
    parent_->world(parentPosition, parentRotation, parentScale);
    position = parentPosition + parentRotation.rotate(localPosition.scaled(parentScale));
    rotation = parentRotation * localRotation;
    scale = parentScale.scaled(localScale);
}

void Transform::setWorld(const Vec3& position, const Quat& rotation) {
    if (!parent_) {
        localPosition = position;
        localRotation = rotation;
        return;
    }
    Vec3 parentPosition, parentScale;
    Quat parentRotation;
    parent_->world(parentPosition, parentRotation, parentScale);
    Quat toLocal = parentRotation.inverse();
    localPosition = divide(toLocal.rotate(position - parentPosition), parentScale);
    localRotation = toLocal * rotation;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return position() + rotation().rotate(local.scaled(lossyScale()));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return divide(rotation().inverse().rotate(world - position()), lossyScale());
}

GameObject* Transform::find(const std::string& path) const {
    GameObject* at = owner_;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->child(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

}  // namespace hg
