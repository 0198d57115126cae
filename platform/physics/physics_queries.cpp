// Overlap and ray queries, the broadphase pair filter, and mapping Bullet
// objects back to colliders.
#include <map>

#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

struct Side {
    BodyHandle* body = nullptr;
    bool trigger = false;
    bool dynamic = false;  // on a non-kinematic body
    int layer = 0;
    bool empty = false;  // a body with no solid collider
};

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

const PhysRecord* RecordOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysRecord*>(o->getUserPointer()) : nullptr;
}

/// Whether a query may report anything of this Bullet object.
bool ObjectMayMatch(const btCollisionObject* o, int layerMask, bool hitTriggers) {
    const PhysRecord* r = RecordOf(o);
    if (!r) return false;
    if (r->kind == PhysRecord::kCollider)
        return QueryAccepts(static_cast<const ColliderHandle*>(r), layerMask, hitTriggers);
    for (const ColliderHandle* h : static_cast<const BodyHandle*>(r)->solids)
        if (QueryAccepts(h, layerMask, hitTriggers)) return true;
    return false;
}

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
            if (cp.getDistance() > 0) return 0;
            const bool firstIsQuery = w0->getCollisionObject() == query;
            const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
            ColliderHandle* h = ResolveHandle(other->getCollisionObject(), firstIsQuery ? index1 : index0);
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

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysRecord* r0 = RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysRecord* r1 = RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!r0 || !r1) return false;
    const Side a = Describe(r0), b = Describe(r1);
    if (a.empty || b.empty) return false;
    if (a.body && a.body == b.body) return false;
    if (Physics::GetIgnoreLayerCollision(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return a.body || b.body;
    return a.dynamic || b.dynamic;
}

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
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// --- PhysicsSystem queries -------------------------------------------------------

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                    bool hitTriggers) {
    Sync();
    btSphereShape sphere(std::max(radius, 1e-5f));
    return Overlap(*impl_, sphere, ToBt(center, Quat(1, 0, 0, 0)), layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                 const Quat& rotation, int layerMask, bool hitTriggers) {
    Sync();
    const Vec3 h = glm::max(glm::abs(halfExtents), Vec3(1e-5f));
    btBoxShape box(ToBt(h));
    box.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
    return Overlap(*impl_, box, ToBt(center, glm::normalize(rotation)), layerMask, hitTriggers);
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                            int layerMask, bool hitTriggers) {
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    Sync();
    const float reach = std::min(maxDistance, 1e5f);
    const btVector3 from = ToBt(origin);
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
            if (!h || !QueryAccepts(h, mask, triggers)) return m_closestHitFraction;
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
