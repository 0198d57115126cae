#pragma once
// Private to the physics layer: the sensor volumes whose owners sleep until
// something changes inside them (Physics::SleepUntilChanged), kept in a tree
// of boxes so that a change finds the sleepers it wakes without a walk over
// all of them.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

namespace platform {

class OverlapCache;

class SleepingSensors {
  public:
    SleepingSensors() = default;
    SleepingSensors(const SleepingSensors&) = delete;
    SleepingSensors& operator=(const SleepingSensors&) = delete;

    /// Lists a sleeping cache with the box its answer covers; returns its leaf.
    btDbvtNode* Add(OverlapCache* cache, const btVector3& min, const btVector3& max);
    void Remove(btDbvtNode* leaf);
    /// Appends every listed cache whose box overlaps min..max.
    void Overlapping(const btVector3& min, const btVector3& max, std::vector<OverlapCache*>& out);
    int size() const { return tree_.m_leaves; }
    bool empty() const { return tree_.m_leaves == 0; }

  private:
    btDbvt tree_;
    int builtLeaves_ = 0;  // leaves when the tree was last rebuilt
};

}  // namespace platform
