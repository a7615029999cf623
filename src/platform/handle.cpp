/*
 * Hands out registry slots for objects and recycles them; a slot's generation rises at each
 * removal, so handles made before it stop matching.
 */
#include "platform/handle.hpp"

#include "platform/game_object.hpp"

namespace hg {

std::vector<std::uint32_t>& ObjectRegistry::freeList() {
    static std::vector<std::uint32_t> f;
    return f;
}

std::uint32_t ObjectRegistry::add(GameObject* object) {
    auto& s = slots();
    auto& f = freeList();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return index;
}

void ObjectRegistry::remove(std::uint32_t index) {
    auto& s = slots();
    if (index == 0 || index >= s.size()) return;
    s[index].object = nullptr;
    // Slot 5 at generation 1 goes to 2, so a handle holding 5 and 1 reads empty even once the slot
    // is reused.
    ++s[index].generation;
    freeList().push_back(index);
}

ObjectHandle::ObjectHandle(const GameObject* object) {
    if (!object) return;
    index_ = object->registryIndex();
    generation_ = ObjectRegistry::generation(index_);
}

}  // namespace hg
