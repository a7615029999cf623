#pragma once
#include <cstdint>
#include <vector>

namespace hg {

class GameObject;

// Slots of live objects with a generation count; a handle to a removed object reads empty.
class ObjectRegistry {
public:
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::uint32_t add(GameObject* object);
    static void remove(std::uint32_t index);
    // Inline: every handle read comes here.
    static GameObject* get(std::uint32_t index, std::uint32_t gen) {
        const std::vector<Slot>& s = slots();
        if (index >= s.size() || s[index].generation != gen) return nullptr;
        return s[index].object;
    }
    static std::uint32_t generation(std::uint32_t index) { return slots()[index].generation; }
    // Asks the memory for the slot a handle to that object will read (reads nothing else).
    static void prefetch(std::uint32_t index) {
        const std::vector<Slot>& s = slots();
        if (index < s.size()) __builtin_prefetch(&s[index]);
    }
    // How many objects exist now (slot 0 stands for none).
    static std::size_t liveCount() { return slots().size() - freeList().size() - 1; }

private:
    // Inline, as every handle read comes here; made on first use.
    static std::vector<Slot>& slots() {
        static std::vector<Slot> s(1);  // slot 0 is never used: index 0 means "no object"
        return s;
    }
    static std::vector<std::uint32_t>& freeList();
};

// A reference to a game object that never dangles.
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(const GameObject* object);  // NOLINT: implicit on purpose, like a pointer
    GameObject* get() const { return index_ ? ObjectRegistry::get(index_, generation_) : nullptr; }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectHandle& o) const {
        return index_ == o.index_ && generation_ == o.generation_;
    }
    void reset() {
        index_ = 0;
        generation_ = 0;
    }
    // Asks the memory for the registry slot the next read of this handle checks.
    void prefetch() const {
        if (index_) ObjectRegistry::prefetch(index_);
    }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A reference to a component: valid while the object that holds it exists.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* component)
        : ptr_(component), owner_(component ? component->gameObject() : nullptr) {}  // NOLINT
    T* get() const { return owner_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    // Where the component lies or lay, for asking the memory for it only: never read through.
    const void* address() const { return ptr_; }
    void prefetch() const { owner_.prefetch(); }  // the registry slot the next read checks
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        owner_.reset();
    }

private:
    T* ptr_ = nullptr;
    ObjectHandle owner_;
};

template <>
class Handle<GameObject> : public ObjectHandle {
public:
    using ObjectHandle::ObjectHandle;
    Handle(const ObjectHandle& h) : ObjectHandle(h) {}  // NOLINT
};

}  // namespace hg
