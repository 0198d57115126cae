#include "platform/physics/sleeping_sensors.h"

namespace platform {

btDbvtNode* SleepingSensors::Add(OverlapCache* cache, const btVector3& min, const btVector3& max) {
    btDbvtNode* leaf = tree_.insert(btDbvtVolume::FromMM(min, max), cache);
    // Sensors fall asleep in level order, which grows a chain of a tree; it
    // is rebuilt whenever it grew by an eighth (amortised, a few per level).
    const int grown = tree_.m_leaves - builtLeaves_;
    if (grown >= 32 && grown * 8 >= builtLeaves_) {
        tree_.optimizeTopDown();
        builtLeaves_ = tree_.m_leaves;
    }
    return leaf;
}

void SleepingSensors::Remove(btDbvtNode* leaf) {
    tree_.remove(leaf);
    if (tree_.m_leaves < builtLeaves_) builtLeaves_ = tree_.m_leaves;
}

void SleepingSensors::Overlapping(const btVector3& min, const btVector3& max,
                                  std::vector<OverlapCache*>& out) {
    if (!tree_.m_root) return;
    struct Collect : btDbvt::ICollide {
        std::vector<OverlapCache*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override {
            out->push_back(static_cast<OverlapCache*>(leaf->data));
        }
    } collect;
    collect.out = &out;
    tree_.collideTV(tree_.m_root, btDbvtVolume::FromMM(min, max), collect);
}

}  // namespace platform
