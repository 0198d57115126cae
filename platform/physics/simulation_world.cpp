#include "platform/physics/simulation_world.h"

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
