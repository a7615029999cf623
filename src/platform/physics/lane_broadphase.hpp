#pragma once
// The engine's broadphase for a long, dense lane. Engine side: only the .cpp files of this
// folder that talk to the engine include it.
//
// Proxies are filed by collision group bit, each group cut into slices along x. A proxy that
// moved looks only into the groups its mask accepts, and there only in the slices it covers:
// units never pair with units or the ground, so a lane of moving units costs a glance at a few
// empty groups each, and adding or removing a proxy (a thrown bomb, a piece of debris) costs the
// few slices it covers instead of a sort through every proxy of the world.
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace hg::physics::engine {

class LaneBroadphase : public btBroadphaseInterface {
public:
    static constexpr float sliceWidth = 1.0f;
    static constexpr int maxSlicesPerProxy = 16;  // wider proxies sit in their groups' wide lists
    static constexpr int sliceLimit = 1 << 20;    // so are proxies reaching beyond ±this slice
    static constexpr int groupBits = 32;

    LaneBroadphase();
    ~LaneBroadphase() override;
    LaneBroadphase(const LaneBroadphase&) = delete;
    LaneBroadphase& operator=(const LaneBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    // Every proxy is offered to a ray (the world's own queries do not come through here).
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    // Drops the pairs of moved proxies whose bounds parted, then adds the pairs they entered.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    std::size_t proxyCount() const { return all_.size(); }

    struct Proxy;

private:
    // The proxies of one group bit: narrow ones in every slice they reach, wide ones in a list.
    struct Group {
        std::vector<std::vector<Proxy*>> slices;  // slices[i] is slice first + i
        int first = 0;
        std::vector<Proxy*> wide;
        std::size_t count = 0;
    };

    // The slices a proxy's bounds reach, inclusive; a wide one is kept in wide lists instead.
    struct Span {
        int first = 0, last = 0;
        bool wide = false;
    };
    static int sliceOf(float x);
    static Span spanOf(const btVector3& aabbMin, const btVector3& aabbMax);
    void file(Proxy& p);
    void unfile(Proxy& p);
    std::vector<Proxy*>& slice(Group& g, int index);
    void markMoved(Proxy& p);
    void findPairs(Proxy& p);
    void findPairsIn(const Group& g, Proxy& p);

    std::unique_ptr<btHashedOverlappingPairCache> pairs_;
    Group groups_[groupBits];
    std::vector<Proxy*> all_;    // every proxy, for rays and box tests
    std::vector<Proxy*> moved_;  // since the last pair update, in the order they moved
    std::vector<int> freeIds_;
    int nextId_ = 1;
};

}  // namespace hg::physics::engine
