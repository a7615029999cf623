#include "platform/block_pool.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace hg {
namespace {

// Under the address sanitizer every block comes from the heap, so that use after release is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool pooled = false;
#else
constexpr bool pooled = true;
#endif
#else
constexpr bool pooled = true;
#endif

constexpr std::size_t classCount = BlockPool::largest / BlockPool::granularity;
constexpr std::size_t chunkBytes = 8192;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::size_t inUse = 0;
    std::size_t reservedBlocks = 0;  // in the chunks taken from the heap
};

struct Pools {
    std::array<SizeClass, classCount> classes;
};

// Never freed: objects may be released after every other static is gone.
Pools& pools() {
    static Pools* p = new Pools;
    return *p;
}

std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / BlockPool::granularity;
}

// A chunk cut into blocks of one class, all put on its free list, first block first out.
void refill(SizeClass& c, std::size_t blockSize) {
    std::size_t count = std::max<std::size_t>(chunkBytes / blockSize, 4);
    auto* chunk = static_cast<unsigned char*>(::operator new(count* blockSize));
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        block->next = c.free;
        c.free = block;
    }
    c.reservedBlocks += count;
}

}  // namespace

void* BlockPool::allocate(std::size_t size) {
    if (!pooled || size > largest) return ::operator new(size);
    std::size_t k = classOf(size);
    SizeClass& c = pools().classes[k];
    if (!c.free) refill(c, (k + 1) * granularity);
    FreeBlock* block = c.free;
    c.free = block->next;
    ++c.inUse;
    return block;
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!pooled || size > largest) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = pools().classes[classOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
    --c.inUse;
}

void BlockPool::sortFreeBlocks() {
    if (!pooled) return;
    std::vector<FreeBlock*> blocks;
    for (SizeClass& c : pools().classes) {
        blocks.clear();
        for (FreeBlock* b = c.free; b; b = b->next) blocks.push_back(b);
        std::sort(blocks.begin(), blocks.end(), std::less<FreeBlock*>());
        c.free = nullptr;
        for (std::size_t i = blocks.size(); i-- > 0;) {
            blocks[i]->next = c.free;
            c.free = blocks[i];
        }
    }
}

std::size_t BlockPool::inUse(std::size_t size) {
    if (size > largest) return 0;
    return pools().classes[classOf(size)].inUse;
}

BlockPool::Usage BlockPool::usage() {
    Usage u;
    for (std::size_t k = 0; k < classCount; ++k) {
        const SizeClass& c = pools().classes[k];
        u.usedBytes += c.inUse * (k + 1) * granularity;
        u.reservedBytes += c.reservedBlocks * (k + 1) * granularity;
    }
    return u;
}

}  // namespace hg
