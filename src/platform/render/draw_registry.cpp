#include "platform/render/draw_registry.hpp"

#include "platform/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {

DrawRegistry* DrawRegistry::current() {
    return Runtime::exists() ? &Runtime::current().system<DrawRegistry>() : nullptr;
}

template <class T>
void DrawRegistry::addTo(std::vector<T*>& list, T& item) {
    RegistryPlace& place = item.registryPlace_;
    if (place.index_ != RegistryPlace::none) return;
    place.index_ = list.size();
    place.serial_ = nextSerial_++;
    list.push_back(&item);
}

// The last item takes the removed one's place.
template <class T>
void DrawRegistry::removeFrom(std::vector<T*>& list, T& item) {
    RegistryPlace& place = item.registryPlace_;
    if (place.index_ == RegistryPlace::none) return;
    T* last = list.back();
    list[place.index_] = last;
    last->registryPlace_.index_ = place.index_;
    list.pop_back();
    place.index_ = RegistryPlace::none;
}

void DrawRegistry::add(SpriteRenderer& sprite) {
    if (sprite.registryPlace_.index_ != RegistryPlace::none) return;
    addTo(sprites_, sprite);
    chains_.emplace_back();
}

// The chain moves with its sprite, as removeFrom moves the last sprite.
void DrawRegistry::remove(SpriteRenderer& sprite) {
    std::size_t at = sprite.registryPlace_.index_;
    if (at == RegistryPlace::none) return;
    removeFrom(sprites_, sprite);
    chains_[at] = chains_.back();
    chains_.pop_back();
}

// Only live sprites have chains, and a live sprite's objects are all active.
void DrawRegistry::restructured(const GameObject& root) {
    if (!root.activeInHierarchy()) return;
    for (std::size_t i = 0; i < root.componentCount(); ++i) {
        const Component* c = root.componentAt(i);
        if (c->kind() != ComponentKind::Other) continue;  // a renderer has no kind of its own
        auto* r = dynamic_cast<const SpriteRenderer*>(c);
        if (r && r->registryPlace_.index_ != RegistryPlace::none)
            chains_[r->registryPlace_.index_].stale = true;
    }
    for (std::size_t i = 0; i < root.childCount(); ++i) restructured(*root.childAt(i));
}
void DrawRegistry::add(Canvas& canvas) { addTo(canvases_, canvas); }
void DrawRegistry::remove(Canvas& canvas) { removeFrom(canvases_, canvas); }

}  // namespace hg
