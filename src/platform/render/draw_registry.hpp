#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/runtime.hpp"

namespace hg {

class Canvas;
class SpriteRenderer;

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
// so that drawing a frame and placing a tap need not walk the scenes. Lists are in no order.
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

private:
    template <class T>
    void addTo(std::vector<T*>& list, T& item);
    template <class T>
    void removeFrom(std::vector<T*>& list, T& item);

    std::vector<SpriteRenderer*> sprites_;
    std::vector<Canvas*> canvases_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace hg
