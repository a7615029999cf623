#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/runtime.hpp"

namespace hg {

class Animator;
class Canvas;
class GameObject;
class SpriteRenderer;
class Transform;

// What drawing reads of a live sprite's objects, kept beside the sprite: the transforms from
// its own object's up to the root, the first animator of each of those objects and the world
// frames last folded from the transforms. A frame reads the transforms again only when
// TransformWatch marks one of them changed, and then all at once instead of walking from object
// to parent. Stale when the sprite goes live and when one of its objects is linked under
// another parent or gains an animator (an object's components are only ever added).
struct SpriteChain {
    static constexpr int kDepth = 3;  // deeper hierarchies walk their objects every frame
    const Transform* transforms[kDepth] = {};
    const Animator* animators[kDepth] = {};
    std::uint32_t watchSlots[kDepth] = {};
    int depth = 0;  // transforms held; 0: too deep to hold
    bool stale = true;
    ObjectHandle object;
    // The object's world frame and the world positions of the levels, its own first.
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 levelPositions[kDepth];
};

// Where a component stands in a DrawRegistry list. A copy (a clone's component) stands nowhere
// until it goes live itself.
class RegistryPlace {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    RegistryPlace() = default;
    RegistryPlace(const RegistryPlace&) {}
    RegistryPlace& operator=(const RegistryPlace&) { return *this; }
    std::uint64_t serial() const { return serial_; }  // when it went live, counted up

private:
    friend class DrawRegistry;
    std::size_t index_ = none;
    std::uint64_t serial_ = 0;
};

// The live (active and enabled) sprites and canvases of the runtime, kept as they come and go,
// so that drawing a frame and placing a tap need not walk the scenes. Lists are in no order;
// each live sprite has its chain at the same place in chains().
class DrawRegistry : public RuntimeSystem {
public:
    // The registry of the current runtime, nullptr when none exists.
    static DrawRegistry* current();

    void add(SpriteRenderer& sprite);
    void remove(SpriteRenderer& sprite);
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    std::vector<SpriteChain>& chains() { return chains_; }
    // `root` is linked under another parent or gains an animator: the chains of the live sprites
    // on it and below it are made again.
    void restructured(const GameObject& root);

private:
    template <class T>
    void addTo(std::vector<T*>& list, T& item);
    template <class T>
    void removeFrom(std::vector<T*>& list, T& item);

    std::vector<SpriteRenderer*> sprites_;
    std::vector<SpriteChain> chains_;  // sprites_[i]'s at i
    std::vector<Canvas*> canvases_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace hg
