// Overlap and ray queries, the broadphase pair filter, and mapping Bullet
// objects back to colliders.
#include <algorithm>
#include <map>

#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// What the pair filter needs to know about one Bullet object, in one form whether its record is a
// collider or a whole body. A static collider leaves `body` null.
struct Side {
    BodyHandle* body = nullptr;
    bool trigger = false;
    bool dynamic = false;  // on a non-kinematic body
    int layer = 0;
    bool empty = false;  // a body with no solid collider
};

// A trigger riding a body is a Bullet object of its own, so it is described by its collider record
// yet still names its owner as `body`. A body record stands for all its solids at once: `trigger`
// stays false, and the layer is the body's, not that of a single collider.
Side Describe(const PhysRecord* r) {
    Side s;
    if (r->kind == PhysRecord::kCollider) {
        auto* h = static_cast<const ColliderHandle*>(r);
        s.body = h->owner;
        s.trigger = h->trigger;
        s.dynamic = h->owner && !h->owner->kinematic;
        s.layer = h->layer;
    } else {
        auto* b = static_cast<const BodyHandle*>(r);
        s.body = const_cast<BodyHandle*>(b);
        s.dynamic = !b->kinematic;
        s.layer = b->layer;
        s.empty = b->solids.empty();
    }
    return s;
}

// Yields null for an object whose user pointer was not set, such as the temporary query object in
// Overlap; callers treat that as no match.
const PhysRecord* RecordOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysRecord*>(o->getUserPointer()) : nullptr;
}

/// Whether a query may report anything of this Bullet object.
bool ObjectMayMatch(const btCollisionObject* o, int layerMask, bool hitTriggers) {
    const PhysRecord* r = RecordOf(o);
    if (!r) return false;
    if (r->kind == PhysRecord::kCollider)
        return QueryAccepts(static_cast<const ColliderHandle*>(r), layerMask, hitTriggers);
    // One acceptable solid is enough to let the whole body through, so the callbacks have to test
    // the collider behind each hit again.
    for (const ColliderHandle* h : static_cast<const BodyHandle*>(r)->solids)
        if (QueryAccepts(h, layerMask, hitTriggers)) return true;
    return false;
}

// Tests a temporary object that is not added to the world, so the query leaves no trace in the
// simulation. The caller must have synced first, and `shape` need only live for the call.
std::vector<Collider*> Overlap(PhysicsSystem::Impl& I, btCollisionShape& shape, const btTransform& pose,
                               int layerMask, bool hitTriggers) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* query = nullptr;
        int mask = 0;
        bool triggers = true;
        std::map<uint64_t, Collider*> found;  // by instance id: the result order

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                  triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports points that are close but still apart. Distance 0 counts as
            // overlapping, 0.01 does not.
            if (cp.getDistance() > 0) return 0;
            // The query can arrive as either side, and each child index belongs to its own side,
            // so object and index must be picked together.
            const bool firstIsQuery = w0->getCollisionObject() == query;
            const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
            ColliderHandle* h = ResolveHandle(other->getCollisionObject(), firstIsQuery ? index1 : index0);
            // Several contact points on one collider land on the same key, so it is returned once.
            if (h && QueryAccepts(h, mask, triggers)) found[h->id] = h->collider;
            return 0;
        }
    } cb;
    cb.query = &query;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    I.world.contactTest(&query, cb);

    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (auto& [id, c] : cb.found) out.push_back(c);
    return out;
}

}  // namespace

// Example outcomes: a kinematic body against a static solid gives no pair, but against a static
// trigger it does, since a trigger pair only needs a body on one side. Two static colliders are
// refused whether or not one is a trigger.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysRecord* r0 = RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysRecord* r1 = RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!r0 || !r1) return false;
    const Side a = Describe(r0), b = Describe(r1);
    if (a.empty || b.empty) return false;
    // Keeps a body's own triggers from pairing with its solids. The null test comes first because
    // two static colliders both have a null body without being parts of one.
    if (a.body && a.body == b.body) return false;
    if (Physics::GetIgnoreLayerCollision(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return a.body || b.body;
    return a.dynamic || b.dynamic;
}

// The index matters only for a compound, where it is the position in `solids`; that order must
// therefore match the compound's children. A single solid is returned whatever the index, even -1,
// while a compound with an index out of range gives null.
ColliderHandle* ResolveHandle(const btCollisionObject* o, int index) {
    const PhysRecord* r = RecordOf(o);
    if (!r) return nullptr;
    if (r->kind == PhysRecord::kCollider)
        return const_cast<ColliderHandle*>(static_cast<const ColliderHandle*>(r));
    auto* b = static_cast<const BodyHandle*>(r);
    if (b->solids.empty()) return nullptr;
    if (!b->compound) return b->solids[0];
    if (index < 0 || index >= static_cast<int>(b->solids.size())) return nullptr;
    return b->solids[static_cast<size_t>(index)];
}

Collider* ResolveCollider(const btCollisionObject* o, int index) {
    ColliderHandle* h = ResolveHandle(o, index);
    return h ? h->collider : nullptr;
}

bool QueryAccepts(const ColliderHandle* h, int layerMask, bool hitTriggers) {
    if (!h || !h->collider->IsAlive()) return false;
    if (h->trigger && !hitTriggers) return false;
    const int layer = h->layer;
    // The cast makes the shift work on plain bits, as kAllLayers is negative. Mask 32 accepts
    // layer 5, since 32 >> 5 is 1. A layer outside 0..31 matches no mask.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// --- PhysicsSystem queries -------------------------------------------------------

namespace {

// Changed boxes are widened by this much before they are compared with a
// query's box, so that margins and contact thresholds never hide a change.
constexpr float kChangePad = 0.1f;

}  // namespace

// Epochs only grow, which keeps `changes` sorted for the binary search in ChangedSince. Boxes are
// stored already padded, so later comparisons add nothing.
void PhysicsSystem::Impl::NoteChange(const btVector3& min, const btVector3& max) {
    const btVector3 pad(kChangePad, kChangePad, kChangePad);
    changes.push_back({++epoch, min - pad, max + pad});
    if (!sleepers.empty()) WakeSleepersIn(min - pad, max + pad);
    if (changes.size() > 8192) {
        // Caches older than what is kept are filled afresh.
        const size_t drop = changes.size() / 2;
        // Must be read before the erase. At 8193 entries the oldest 4096 go and `dropped` becomes
        // the epoch of the last of them.
        dropped = changes[drop - 1].epoch;
        changes.erase(changes.begin(), changes.begin() + static_cast<long>(drop));
    }
}

// Reports one box around both the old and the new place, so queries at either end notice. A move
// in x from 0..1 to 5..6 is noted as 0..6 before padding. The old box is updated in place, but
// `had` is a copy, so the caller keeps its own flag.
void PhysicsSystem::Impl::NoteMove(bool had, btVector3& oldMin, btVector3& oldMax, const btVector3& newMin,
                                   const btVector3& newMax) {
    if (had && oldMin == newMin && oldMax == newMax) return;
    btVector3 mn = newMin, mx = newMax;
    if (had) {
        mn.setMin(oldMin);
        mx.setMax(oldMax);
    }
    NoteChange(mn, mx);
    oldMin = newMin;
    oldMax = newMax;
}

// Looks only at changes numbered above `since`; boxes that just touch count. It cannot see
// forgotten changes, so the caller must compare `since` with `dropped` first.
bool PhysicsSystem::Impl::ChangedSince(uint64_t since, const btVector3& min, const btVector3& max) const {
    auto it = std::upper_bound(changes.begin(), changes.end(), since,
                               [](uint64_t e, const Change& c) { return e < c.epoch; });
    for (; it != changes.end(); ++it)
        if (it->min.x() <= max.x() && it->max.x() >= min.x() && it->min.y() <= max.y() &&
            it->max.y() >= min.y() && it->min.z() <= max.z() && it->max.z() >= min.z())
            return true;
    return false;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                    bool hitTriggers, OverlapCache* cache) {
    Sync();
    btSphereShape sphere(std::max(radius, 1e-5f));
    const btTransform pose = ToBt(center, Quat(1, 0, 0, 0));
    if (!cache) return Overlap(*impl_, sphere, pose, layerMask, hitTriggers);
    return Cached(*cache, 1, center, Vec3(radius), Quat(1, 0, 0, 0), layerMask, hitTriggers, sphere, pose);
}

// The stored epoch is one more than the latest change, which leaves 0 free to mean empty. An
// answer taken at epoch 7 stores 8, and the next call asks for changes after 7. If `dropped` is 7
// the answer can still be checked, because change 8 and later are kept.
std::vector<Collider*> PhysicsSystem::Cached(OverlapCache& c, int shape, const Vec3& center, const Vec3& half,
                                             const Quat& rotation, int layerMask, bool hitTriggers,
                                             btCollisionShape& s, const btTransform& pose) {
    Impl& I = *impl_;
    btVector3 mn, mx;
    s.getAabb(pose, mn, mx);
    std::vector<Collider*> out;
    const Vec3 qmin = FromBt(mn), qmax = FromBt(mx);
    // The comparison is exact, so the slightest move of the query asks afresh. The system is part
    // of the key because each one numbers its own changes.
    const bool same = c.system_ == this && c.epoch_ != 0 && c.shape_ == shape && c.center_ == center &&
                      c.half_ == half && c.rotation_ == rotation && c.mask_ == layerMask &&
                      c.triggers_ == hitTriggers && c.min_ == qmin && c.max_ == qmax;
    if (same && c.epoch_ - 1 >= I.dropped && !I.ChangedSince(c.epoch_ - 1, mn, mx)) {
        c.epoch_ = I.epoch + 1;  // the answer holds up to now
        // A collider destroyed since is gone from the answer, as from a fresh query.
        out.reserve(c.found_.size());
        for (const Ref<Collider>& r : c.found_)
            if (Collider* col = r.Get()) out.push_back(col);
        return out;
    }
    c.system_ = this;
    c.shape_ = shape;
    c.center_ = center;
    c.half_ = half;
    c.rotation_ = rotation;
    c.mask_ = layerMask;
    c.triggers_ = hitTriggers;
    c.min_ = qmin;
    c.max_ = qmax;
    out = Overlap(I, s, pose, layerMask, hitTriggers);
    // Held as Refs, not raw pointers, so a collider destroyed later reads as null when the answer
    // is reused.
    c.found_.assign(out.begin(), out.end());
    c.epoch_ = I.epoch + 1;  // changes numbered above I.epoch come after this answer
    return out;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                 const Quat& rotation, int layerMask, bool hitTriggers,
                                                 OverlapCache* cache) {
    Sync();
    // Negative extents are mirrored and zero ones raised to a tiny size, so the shape has volume.
    const Vec3 h = glm::max(glm::abs(halfExtents), Vec3(1e-5f));
    btBoxShape box(ToBt(h));
    // Bullet takes the margin out of the box's own size, so it must stay below the smallest half
    // extent: 0.01 gets a margin of 0.002, while 0.5 gets the cap of 0.04.
    box.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
    const btTransform pose = ToBt(center, glm::normalize(rotation));
    if (!cache) return Overlap(*impl_, box, pose, layerMask, hitTriggers);
    return Cached(*cache, 2, center, halfExtents, rotation, layerMask, hitTriggers, box, pose);
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                            int layerMask, bool hitTriggers) {
    const float len = glm::length(direction);
    // Written as a negation so that a NaN distance is refused too. `hit` is left untouched
    // whenever the result is false.
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    Sync();
    const float reach = std::min(maxDistance, 1e5f);
    const btVector3 from = ToBt(origin);
    // Dividing by the length makes the ray exactly `reach` long, so the hit fraction converts
    // straight to distance: 0.25 of a reach of 10 is 2.5, whatever the length of `direction`.
    const btVector3 to = ToBt(origin + direction / len * reach);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int mask = 0;
        bool triggers = true;
        ColliderHandle* handle = nullptr;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                  triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderHandle* h = ResolveHandle(r.m_collisionObject, index);
            // Returning the current fraction leaves the ray at its present length, so a refused
            // collider does not hide one behind it.
            if (!h || !QueryAccepts(h, mask, triggers)) return m_closestHitFraction;
            // Bullet passes on only hits no farther than the closest so far, so the last handle
            // stored belongs to the closest accepted hit.
            handle = h;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(from, to);
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.handle) return false;
    hit.collider = cb.handle->collider;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

}  // namespace platform
