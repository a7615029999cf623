#include "platform/block_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "probe.hpp"

namespace hg {
namespace {

// Under the address sanitizer the pool hands every request to the heap, and reuse is not
// promised.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

TEST(BlockPool, ReleasedBlocksAreHandedOutAgainNewestFirstPerSizeClass) {
    if (!kPooled) GTEST_SKIP() << "no pooling under the address sanitizer";
    struct Case {
        std::size_t size, sameClass;  // two sizes of one class of 16 bytes
    };
    const Case cases[] = {{1, 16}, {17, 32}, {40, 48}, {200, 208}, {512, 500}};
    for (const Case& c : cases) {
        void* a = BlockPool::allocate(c.size);
        void* b = BlockPool::allocate(c.size);
        BlockPool::release(a, c.size);
        BlockPool::release(b, c.size);
        EXPECT_EQ(BlockPool::allocate(c.sameClass), b) << c.size;
        EXPECT_EQ(BlockPool::allocate(c.size), a) << c.size;
        BlockPool::release(a, c.size);
        BlockPool::release(b, c.sameClass);
    }
}

// However blocks were released, once the free blocks are sorted the next ones come out in
// address order, per size class, and blocks still in use are left alone.
TEST(BlockPool, SortedFreeBlocksComeOutInAddressOrder) {
    if (!kPooled) GTEST_SKIP() << "no pooling under the address sanitizer";
    const std::size_t sizes[] = {16, 48, 208, 512};
    for (std::size_t size : sizes) {
        std::vector<void*> blocks;
        for (int i = 0; i < 200; ++i) blocks.push_back(BlockPool::allocate(size));
        void* kept = blocks[57];
        std::size_t inUse = BlockPool::inUse(size);
        std::uint32_t seed = 99;
        for (std::size_t i = blocks.size(); i-- > 1;) {  // a shuffled release order
            seed = seed * 1103515245u + 12345u;
            std::swap(blocks[i], blocks[seed % (i + 1)]);
        }
        for (void* b : blocks) {
            if (b != kept) BlockPool::release(b, size);
        }
        BlockPool::sortFreeBlocks();
        EXPECT_EQ(BlockPool::inUse(size), inUse - 199) << size;
        std::vector<void*> again;
        for (int i = 0; i < 199; ++i) again.push_back(BlockPool::allocate(size));
        EXPECT_TRUE(std::is_sorted(again.begin(), again.end(), std::less<void*>())) << size;
        EXPECT_EQ(std::count(again.begin(), again.end(), kept), 0) << size;
        for (void* b : again) BlockPool::release(b, size);
        BlockPool::release(kept, size);
    }
}

// The usage counts follow what is handed out by the block's class size, and the chunks taken from
// the heap always cover it; releasing gives the blocks back to the pool, not the chunks.
TEST(BlockPool, UsageCountsHandedOutBytesAndTheChunksThatHoldThem) {
    if (!kPooled) GTEST_SKIP() << "no pooling under the address sanitizer";
    const std::size_t sizes[] = {1, 40, 500};  // classes of 16, 48 and 512 bytes
    const std::size_t classBytes[] = {16, 48, 512};
    for (std::size_t i = 0; i < 3; ++i) {
        BlockPool::Usage before = BlockPool::usage();
        std::vector<void*> blocks;
        for (int n = 0; n < 100; ++n) blocks.push_back(BlockPool::allocate(sizes[i]));
        BlockPool::Usage held = BlockPool::usage();
        EXPECT_EQ(held.usedBytes - before.usedBytes, 100 * classBytes[i]) << sizes[i];
        EXPECT_GE(held.reservedBytes, held.usedBytes) << sizes[i];
        EXPECT_EQ((held.reservedBytes - before.reservedBytes) % classBytes[i], 0u) << sizes[i];
        for (void* b : blocks) BlockPool::release(b, sizes[i]);
        BlockPool::Usage after = BlockPool::usage();
        EXPECT_EQ(after.usedBytes, before.usedBytes) << sizes[i];
        EXPECT_EQ(after.reservedBytes, held.reservedBytes) << sizes[i];
    }
}

TEST(BlockPool, LiveBlocksNeverOverlapAndKeepTheirContents) {
    struct Held {
        unsigned char* at;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Held> held;
    std::uint32_t seed = 12345;
    auto next = [&]() { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 3000; ++round) {
        if (!held.empty() && next() % 3 == 0) {  // release a random one
            std::size_t i = next() % held.size();
            BlockPool::release(held[i].at, held[i].size);
            held[i] = held.back();
            held.pop_back();
            continue;
        }
        std::size_t size = 1 + next() % 700;  // some beyond the largest class
        auto* at = static_cast<unsigned char*>(BlockPool::allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u);
        auto fill = static_cast<unsigned char>(next());
        std::memset(at, fill, size);
        held.push_back({at, size, fill});
    }
    std::vector<Held> byAddress = held;
    std::sort(byAddress.begin(), byAddress.end(),
              [](const Held& a, const Held& b) { return a.at < b.at; });
    for (std::size_t i = 0; i + 1 < byAddress.size(); ++i)
        EXPECT_LE(byAddress[i].at + byAddress[i].size, byAddress[i + 1].at);
    for (const Held& h : held) {
        for (std::size_t k = 0; k < h.size; ++k) ASSERT_EQ(h.at[k], h.fill);
        BlockPool::release(h.at, h.size);
    }
}

TEST(BlockPool, ContainersOverThePoolReturnWhatTheyTook) {
    constexpr std::size_t node = 32;  // the class of a map node of a pointer and a number
    std::size_t before = BlockPool::inUse(node);
    {
        std::unordered_map<const void*, int, std::hash<const void*>, std::equal_to<const void*>,
                           PoolAllocator<std::pair<const void* const, int>>>
            map;
        int keys[50];
        for (int i = 0; i < 50; ++i) map[&keys[i]] = i;
        for (int i = 0; i < 50; ++i) EXPECT_EQ(map.at(&keys[i]), i);
        std::vector<int, PoolAllocator<int>> list(100, 7);
        EXPECT_EQ(std::count(list.begin(), list.end(), 7), 100);
    }
    EXPECT_EQ(BlockPool::inUse(node), before);
}

// A removed clone's object and components are where the next clone of the template lives, and
// the clone is a new object all the same: old handles to the removed one read empty.
TEST(BlockPool, ClonesReuseTheStorageOfRemovedOnesUnderNewIdentities) {
    if (!kPooled) GTEST_SKIP() << "no pooling under the address sanitizer";
    Runtime rt;
    GameObject* original = rt.createObject("walker");
    original->addComponent<test::Probe>()->value = 4;
    original->transform.setLocalPosition({0, -50, 0});
    GameObject* first = rt.instantiate(*original, {1, 0, 0});
    auto* firstProbe = first->getComponent<test::Probe>();
    ObjectHandle firstHandle(first);
    rt.destroy(first);
    rt.frame();
    EXPECT_FALSE(firstHandle);
    GameObject* second = rt.instantiate(*original, {2, 0, 0});
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getComponent<test::Probe>(), firstProbe);
    EXPECT_FALSE(firstHandle);
    EXPECT_TRUE(ObjectHandle(second));
    EXPECT_EQ(second->name(), "walker (Clone)");
    EXPECT_EQ(second->getComponent<test::Probe>()->value, 4);
    EXPECT_EQ(rt.find("walker (Clone)"), second);
}

// Names outlive their objects in the index; a look-up of a name no object has any more finds
// nothing, and the name is found again once an object takes it.
TEST(BlockPool, NamesWithoutObjectsFindNothingUntilTakenAgain) {
    Runtime rt;
    GameObject* a = rt.createObject("lonely name");
    rt.frame();
    EXPECT_EQ(rt.find("lonely name"), a);
    a->setName("another name");
    EXPECT_EQ(rt.find("lonely name"), nullptr);
    EXPECT_EQ(rt.find("another name"), a);
    rt.destroy(a);
    rt.frame();
    EXPECT_EQ(rt.find("another name"), nullptr);
    GameObject* b = rt.createObject("lonely name");
    rt.frame();
    EXPECT_EQ(rt.find("lonely name"), b);
    EXPECT_EQ(b->name(), "lonely name");
}

}  // namespace
}  // namespace hg
