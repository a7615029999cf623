#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/render/draw_registry.hpp"

namespace hg {

class GameObject;

// Draws a sprite in the world at its object's position. The pivot is the point of the sprite
// that sits on that position: (0.5, 0) puts a unit's feet on it. A negative x scale of the
// object mirrors the sprite as flipX does.
class SpriteRenderer : public Cloneable<SpriteRenderer, Component> {
public:
    std::string sprite;      // name of an SVG in assets/sprites without extension
    Vec2 size{1, 1};         // world units, before the object's scale
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the left and from the bottom
    Color color;             // tint, with alpha
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;  // higher layers draw above lower ones
    int sortingOrder = 0;  // within a layer, higher draws above lower

    // Adds a renderer showing `sprite` at `size` on `layer` to an object (the scenes' shorthand).
    static SpriteRenderer* addTo(GameObject& object, const std::string& sprite, Vec2 size,
                                 int layer, Vec2 pivot = {0.5f, 0.5f});
    // When it became visible: the draw order of sprites that tie on layer, order and height.
    std::uint64_t liveSerial() const { return registryPlace_.serial(); }

    void onEnable() override;
    void onDisable() override;

private:
    friend class DrawRegistry;
    RegistryPlace registryPlace_;  // in the runtime's list of live sprites
};

}  // namespace hg
