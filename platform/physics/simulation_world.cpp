#include "platform/physics/simulation_world.h"

#include <cstdint>
#include <utility>

namespace platform {

void SimulationWorld::addFixedObject(btCollisionObject* o, int group, int mask) {
    // Bullet's own add, minus the array: the same box and the same proxy, so
    // pairs form (and are ordered) exactly as for a listed object.
    btVector3 mn, mx;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    o->setWorldArrayIndex(-1);
    o->setBroadphaseHandle(getBroadphase()->createProxy(mn, mx, o->getCollisionShape()->getShapeType(), o,
                                                        group, mask, m_dispatcher1));
}

void SimulationWorld::queueFixedObject(btCollisionObject* o, int group, int mask) {
    auto& bp = static_cast<btDbvtBroadphase&>(*getBroadphase());
    o->setWorldArrayIndex(-1);
    queued_.push_back({o, group, mask, ++bp.m_gid});
}

namespace {

// What btDbvtBroadphase does with the pairs a new proxy's search finds.
struct PairFinder : btDbvt::ICollide {
    btDbvtBroadphase* bp = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data),
                                            static_cast<btDbvtProxy*>(nb->data));
        ++bp->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};

}  // namespace

void SimulationWorld::flushFixedObjects() {
    if (queued_.empty()) return;
    auto& bp = static_cast<btDbvtBroadphase&>(*getBroadphase());
    btDbvt& fixed = bp.m_sets[1];
    const int n = static_cast<int>(queued_.size());
    std::vector<btDbvtProxy*> proxies(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Queued& q = queued_[static_cast<size_t>(i)];
        btVector3 mn, mx;
        q.object->getCollisionShape()->getAabb(q.object->getWorldTransform(), mn, mx);
        auto* p =
            new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(mn, mx, q.object, q.group, q.mask);
        p->m_uniqueId = q.uid;
        p->stage = btDbvtBroadphase::STAGECOUNT;  // settled: the static set's list
        p->links[0] = nullptr;
        p->links[1] = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
        if (p->links[1]) p->links[1]->links[0] = p;
        bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT] = p;
        q.object->setBroadphaseHandle(p);
        proxies[static_cast<size_t>(i)] = p;
    }
    // Leaves inserted in a scrambled (fixed) order stay shallow whatever the
    // layout of the level; the tree is then built once from all of them.
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    uint32_t r = 0x9e3779b9u;
    for (int i = n - 1; i > 0; --i) {
        r = r * 1664525u + 1013904223u;
        std::swap(order[static_cast<size_t>(i)], order[(r >> 8) % static_cast<uint32_t>(i + 1)]);
    }
    for (int i : order) {
        btDbvtProxy* p = proxies[static_cast<size_t>(i)];
        p->leaf = fixed.insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
    }
    fixed.optimizeTopDown(16);
    builtLeaves_[1] = fixed.m_leaves;
    // Pairs, in the order the objects were queued (the filter keeps the ones
    // with a body on one side).
    PairFinder finder;
    finder.bp = &bp;
    for (btDbvtProxy* p : proxies) {
        finder.proxy = p;
        bp.m_sets[0].collideTV(bp.m_sets[0].m_root, p->leaf->volume, finder);
        fixed.collideTV(fixed.m_root, p->leaf->volume, finder);
    }
    queued_.clear();
}

void SimulationWorld::removeFixedObject(btCollisionObject* o) {
    btBroadphaseProxy* bp = o->getBroadphaseHandle();
    if (!bp) return;
    getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(bp, m_dispatcher1);
    getBroadphase()->destroyProxy(bp, m_dispatcher1);
    o->setBroadphaseHandle(nullptr);
}

void SimulationWorld::rebalanceGrownTrees(btDbvtBroadphase& broadphase) {
    for (int i = 0; i < 2; ++i) {
        btDbvt& tree = broadphase.m_sets[i];
        // Small trees stay as they are; a tree is rebuilt once it holds an
        // eighth more leaves than when it was last built (or counted).
        if (tree.m_leaves < builtLeaves_[i]) builtLeaves_[i] = tree.m_leaves;
        const int grown = tree.m_leaves - builtLeaves_[i];
        if (grown < 64 || grown * 8 < builtLeaves_[i]) continue;
        tree.optimizeTopDown();
        builtLeaves_[i] = tree.m_leaves;
    }
}

}  // namespace platform
