#pragma once
// Private to the physics layer: Bullet's dynamics world, with a second way in
// for objects that never move by themselves.
//
// Bullet walks its whole object array several times every step (boxes,
// kinematic state, island tags). A static collider needs none of that: it
// sleeps, its box is refreshed only when a script moves it, it never merges
// islands and the solver treats it as the one fixed body. So static colliders
// live in the broadphase only (pairs, contacts, ray and overlap queries all
// start there) and stay out of the array, and a step costs what moves, not the
// size of the level.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace platform {

class SimulationWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Adds a static object (CF_STATIC_OBJECT, asleep) to the broadphase
    /// without listing it in the object array.
    void addFixedObject(btCollisionObject* o, int group = -1, int mask = -1);
    /// As addFixedObject, but the object reaches the broadphase at the next
    /// flushFixedObjects, together with every other one queued: the leaves go
    /// straight into the static tree, which is built once, and each object then
    /// meets what is already there. Loading a level so costs O(n log n) instead
    /// of one insert and one tree walk per collider into a tree that grows a
    /// chain, and leaves no tree moves and rebuilds for the first steps.
    /// Proxy numbers are taken here, in the order of the calls, as
    /// addFixedObject would.
    void queueFixedObject(btCollisionObject* o, int group = -1, int mask = -1);
    void flushFixedObjects();
    /// Takes an object added with addFixedObject out again.
    void removeFixedObject(btCollisionObject* o);
    /// Objects in the array: bodies and the colliders riding them.
    int listedObjectCount() const { return m_collisionObjects.size(); }

    /// Rebuilds a broadphase tree that grew by many leaves since it was last
    /// built. Bullet inserts leaves one at a time where they fit best; a level
    /// loaded top to bottom then makes a chain hundreds of nodes deep that
    /// every query and every step walks. Called after each step (new leaves
    /// reach the static tree a step or two after they were added).
    void rebalanceGrownTrees(btDbvtBroadphase& broadphase);

  private:
    struct Queued {
        btCollisionObject* object;
        int group, mask, uid;
    };
    std::vector<Queued> queued_;
    int builtLeaves_[2] = {0, 0};
};

}  // namespace platform
