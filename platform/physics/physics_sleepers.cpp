// Sensor owners asleep on their cached overlap answers: put to sleep after a
// query, woken by the first change that could alter that answer. The rule is
// the overlap cache's own (a change of a box that overlaps the query's box,
// padded), so a sleeper wakes exactly when its cached answer would have been
// refreshed; the world asks before every FixedUpdate turn whether a sync is
// due, so it wakes in time for its own turn.
#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"

namespace platform {

bool PhysicsSystem::SleepUntilChanged(OverlapCache& c, Component* owner) {
    Impl& I = *impl_;
    if (!owner || c.sleeper_ || c.system_ != this || c.epoch_ == 0) return false;
    const btVector3 mn = ToBt(c.min_), mx = ToBt(c.max_);
    // The answer must still hold: nothing changed there since it was taken.
    if (c.epoch_ - 1 < I.dropped || I.ChangedSince(c.epoch_ - 1, mn, mx)) return false;
    c.sleeper_ = owner;
    c.sleepSystem_ = this;
    c.sleepLeaf_ = I.sleepers.Add(&c, mn, mx);
    Transform* t = owner->transform();
    c.sleepTransform_ = t;
    t->Watch(true);
    I.sleepersByTransform[t].push_back(&c);
    world_.SleepFixedUpdate(owner);
    world_.SetSleeperWaker(this);
    return true;
}

void PhysicsSystem::ForgetSleeper(OverlapCache& c) {
    if (!c.sleeper_) return;
    Impl& I = *impl_;
    I.sleepers.Remove(static_cast<btDbvtNode*>(c.sleepLeaf_));
    // The transform may be gone already (its object is being deleted): it is
    // only a key here.
    if (auto it = I.sleepersByTransform.find(c.sleepTransform_); it != I.sleepersByTransform.end()) {
        std::erase(it->second, &c);
        if (it->second.empty()) I.sleepersByTransform.erase(it);
    }
    c.sleeper_ = nullptr;
    c.sleepSystem_ = nullptr;
    c.sleepLeaf_ = nullptr;
    c.sleepTransform_ = nullptr;
}

void PhysicsSystem::WakeSleeper(OverlapCache& c) {
    Component* owner = c.sleeper_;
    if (!owner) return;
    Transform* t = owner->transform();
    ForgetSleeper(c);
    t->Watch(false);
    world_.WakeFixedUpdate(owner);
}

int PhysicsSystem::sleeperCount() const { return impl_->sleepers.size(); }

void PhysicsSystem::Impl::WakeSleepersIn(const btVector3& min, const btVector3& max) {
    waking.clear();
    sleepers.Overlapping(min, max, waking);
    if (waking.empty()) return;
    // Copy: waking one changes the scratch list's owner structures.
    const std::vector<OverlapCache*> due = waking;
    for (OverlapCache* c : due)
        if (c->sleepSystem_) c->sleepSystem_->WakeSleeper(*c);
}

bool PhysicsSystem::MayBeStale() const {
    const Impl& I = *impl_;
    return I.bodiesMoved || world_.HasChangedTransforms() || !I.pending.empty() || I.structureDirty ||
           I.matrixVersion != Physics::LayerMatrixVersion();
}

void PhysicsSystem::WakeDueSleepers(World&) {
    if (!impl_->sleepers.empty() && MayBeStale()) Sync();
}

}  // namespace platform
