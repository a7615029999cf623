#pragma once
#include <cstdint>
#include <memory>

#include "platform/block_pool.hpp"

namespace hg {

class Behaviour;
class GameObject;
class Transform;

// Component classes that are looked up by type every frame (layout, drawing) carry a number of
// their own, so that GameObject::getComponent finds them by comparing it instead of by a cast.
// Only final classes declare one (as `static constexpr ComponentKind kKind`), so that no
// subclass can inherit it.
// At most 16 kinds: a game object keeps one bit per kind it has.
enum class ComponentKind : std::uint8_t {
    Other,
    UiRect,
    Canvas,
    Animator,
    Image,
    Text,
    Button,
    Toggle,
    Rigidbody,
    Camera
};

// Anything attached to a game object. Copying a component (for a clone) copies its fields but
// none of the runtime's bookkeeping: the copy is attached, awoken and started afresh.
// Components live in the block pool: clones and removals all battle long reuse their storage.
class Component : public PoolStored {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual std::unique_ptr<Component> clone() const = 0;
    // This component as a behaviour, or nullptr (what a cast would give, without its cost).
    virtual Behaviour* asBehaviour() { return nullptr; }
    virtual ComponentKind kind() const { return ComponentKind::Other; }

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // True while onEnable has run and onDisable has not: the object is active and this is enabled.
    bool isActiveAndEnabled() const { return live_; }

    // Lifecycle, called by the runtime.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
};

// Gives a component class its clone(): `class Tank : public Cloneable<Tank, Behaviour>`.
template <class Derived, class Base>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace hg
