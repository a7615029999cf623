/*
 * Turns world values into local ones and back through the chain of parents, and flags changes for
 * watchers. World setters convert into the parent's space and store only local values; each store
 * ends in changed(), which marks the owner's slot in a shared table. Slots start at 1 and are
 * reused through a free list, so a slot number can pass from one object to another.
 */
#include "platform/transform.hpp"

#include "platform/game_object.hpp"

#include <algorithm>

namespace hg {
namespace {
// An axis scaled to 0 is divided by 1 instead, which keeps infinities and NaNs out of local
// positions: 3 over a scale of 0 stays 3.
Vec3 divide(const Vec3& a, const Vec3& b) {
    auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
    return {a.x / safe(b.x), a.y / safe(b.y), a.z / safe(b.z)};
}
}  // namespace

void Transform::setPosition(const Vec3& world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

void Transform::worldUnderParent(Vec3& position, Quat& rotation, Vec3& scale) const {
    Vec3 parentPosition, parentScale;
    Quat parentRotation;
    parent_->world(parentPosition, parentRotation, parentScale);
    position = parentPosition + parentRotation.rotate(localPosition_.scaled(parentScale));
    rotation = parentRotation * localRotation_;
    scale = parentScale.scaled(localScale_);
}

void Transform::setWorld(const Vec3& position, const Quat& rotation) {
    if (!parent_) {
        localPosition_ = position;
        localRotation_ = rotation;
        changed();
        return;
    }
    Vec3 parentPosition, parentScale;
    Quat parentRotation;
    parent_->world(parentPosition, parentRotation, parentScale);
    Quat toLocal = parentRotation.inverse();
    // Undoes worldUnderParent in reverse order: offset, rotation, then scale. Under an unrotated
    // parent at x = 10 with scale 2, world x = 14 gives local x = 2.
    localPosition_ = divide(toLocal.rotate(position - parentPosition), parentScale);
    localRotation_ = toLocal * rotation;
    changed();
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return position() + rotation().rotate(local.scaled(lossyScale()));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return divide(rotation().inverse().rotate(world - position()), lossyScale());
}

void Transform::changed() {
    // Slot 0 means unwatched, so such objects skip the table. Only the owner's slot is marked, not
    // those of its children.
    if (std::uint32_t slot = owner_->watchSlot_) TransformWatch::mark(slot);
}

std::vector<std::uint8_t>& TransformWatch::marks() {
    static std::vector<std::uint8_t> table(1, 0);  // slot 0 stands for "not watched"
    return table;
}

namespace {
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> slots;
    return slots;
}
}  // namespace

std::uint32_t TransformWatch::slotOf(GameObject& object) {
    if (object.watchSlot_) return object.watchSlot_;
    std::vector<std::uint32_t>& free = freeSlots();
    if (free.empty()) {
        // The new slot is the table's size before it grows, so the first one handed out is 1.
        free.push_back(static_cast<std::uint32_t>(marks().size()));
        marks().push_back(0);
    }
    object.watchSlot_ = free.back();
    free.pop_back();
    return object.watchSlot_;
}

void TransformWatch::clearMarks() {
    std::vector<std::uint8_t>& table = marks();
    std::fill(table.begin() + 1, table.end(), 0);
}

// Marked again, so that nothing still holding the slot trusts what it kept.
void TransformWatch::release(std::uint32_t slot) {
    // The mark also means the slot's next owner starts out as changed.
    mark(slot);
    freeSlots().push_back(slot);
}

GameObject* Transform::find(const std::string& path) const {
    GameObject* at = owner_;
    std::size_t start = 0;
    // With "a/b" the first pass looks up "a" and moves start to 2, the second finds no slash,
    // looks up "b" and stops. A child that is not found ends the walk with nullptr.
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
