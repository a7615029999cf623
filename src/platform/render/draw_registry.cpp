#include "platform/render/draw_registry.hpp"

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

void DrawRegistry::add(SpriteRenderer& sprite) { addTo(sprites_, sprite); }
void DrawRegistry::remove(SpriteRenderer& sprite) { removeFrom(sprites_, sprite); }
void DrawRegistry::add(Canvas& canvas) { addTo(canvases_, canvas); }
void DrawRegistry::remove(Canvas& canvas) { removeFrom(canvases_, canvas); }

}  // namespace hg
