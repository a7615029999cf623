/*
 * Enabling a renderer lists it in the current draw registry and disabling takes it out; without a
 * registry both do nothing.
 */
#include "platform/render/sprite_renderer.hpp"

#include "platform/game_object.hpp"

namespace hg {

SpriteRenderer* SpriteRenderer::addTo(GameObject& object, const std::string& sprite, Vec2 size,
                                      int layer, Vec2 pivot) {
    auto* r = object.addComponent<SpriteRenderer>();
    // Set only after addComponent returns, so any hook run inside it still sees the default
    // fields.
    r->sprite = sprite;
    r->size = size;
    r->pivot = pivot;
    r->sortingLayer = layer;
    return r;
}

void SpriteRenderer::onEnable() {
    if (DrawRegistry* registry = DrawRegistry::current()) registry->add(*this);
}

void SpriteRenderer::onDisable() {
    if (DrawRegistry* registry = DrawRegistry::current()) registry->remove(*this);
}

}  // namespace hg
