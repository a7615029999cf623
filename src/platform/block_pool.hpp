#pragma once
// Storage for the small objects that come and go all battle: game objects, their components,
// the physics world's engine solids and shapes, and the nodes and arrays of their containers.
// A freed block is kept in a list of its size class and handed out again, newest first, so that
// once a battle's population has been reached a clone costs no trip to the heap. Blocks are
// taken from the heap in chunks and never given back; the pool holds what the largest crowd
// needed. For the game's own thread only (the one that runs the frames).
#include <cstddef>
#include <new>

namespace hg {

class BlockPool {
public:
    static constexpr std::size_t granularity = 16;  // block sizes are multiples of this
    static constexpr std::size_t largest = 512;     // larger requests go to the heap directly

    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;
    // Blocks of this size handed out and not yet released (tests, statistics).
    static std::size_t inUse(std::size_t size);
    // Bytes of all classes: in blocks handed out, and in the chunks taken from the heap.
    struct Usage {
        std::size_t usedBytes = 0;
        std::size_t reservedBytes = 0;
    };
    static Usage usage();
    // Puts every size class's free blocks in address order, lowest first out, so that what is
    // made next lies in memory in the order it is made, however the blocks were released. A
    // battle's per-step passes then walk memory forwards instead of hopping about it. Costs a
    // sort of the free blocks: for the moments a crowd has just gone (a scene is unloaded).
    static void sortFreeBlocks();
};

// Gives a class (and every class derived from it) storage from the pool. With a virtual
// destructor the size released is the deleted object's own, so one base serves a hierarchy.
struct PoolStored {
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        BlockPool::release(block, size);
    }
    // Over-aligned types bypass the pool.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
};

// A standard allocator over the pool, for containers whose nodes or arrays come and go.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= BlockPool::granularity, "pool blocks are 16-byte aligned");
        return static_cast<T*>(BlockPool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace hg
