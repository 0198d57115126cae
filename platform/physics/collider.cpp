/*
 * Computes the world-space size, box and nearest point of each collider type and builds the
 * matching Bullet shape. Enabling a collider adds it to the world's PhysicsSystem; from then on
 * its handle links it to that system for removal and rebuild requests. The geometry is worked out
 * from the fields and the transform on each call, with nothing cached here. MakeShape takes its
 * sizes from the same helpers as bounds and ClosestPoint, and ShapeKey condenses the fields into a
 * hash by which a change can be noticed.
 */
#include "platform/physics/collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cstring>
#include <functional>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// --- Bounds ---------------------------------------------------------------------

bool Bounds::Contains(const Vec3& p) const {
    // Points exactly on a face count as inside.
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// The existing box always counts, even one of zero size: a default Bounds would pull the origin
// in, so begin from a first real point as MeshCollider::bounds does.
void Bounds::Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

namespace {

// Mixes the bit patterns in order, so swapping two values changes the result, and 0 and -0 differ
// although they compare equal. The seed separates shape types and lets a caller chain calls.
size_t HashFloats(std::initializer_list<float> values, size_t seed = 0x9e3779b9u) {
    size_t h = seed;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h ^= std::hash<uint32_t>()(bits) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

/// Bounds of a box given by its world centre, rotation and half extents.
Bounds OrientedBoxBounds(const Vec3& c, const Quat& q, const Vec3& half) {
    const glm::mat3 m = glm::mat3_cast(q);
    Vec3 e{0};
    // Column i of m is the box's local axis i in world space, so the summed absolute columns give
    // the farthest reach along each world axis. A box with half extents of 1 turned 45 degrees
    // about Y reaches about 1.41 on X and Z and stays at 1 on Y.
    for (int i = 0; i < 3; ++i) e += glm::abs(m[i] * half[i]);
    return {c, e};
}

float MaxAbs(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

// --- Collider -------------------------------------------------------------------

Collider::Collider() = default;

Collider::~Collider() {
    // A handle still set at this point means the physics system holds a record pointing at this
    // object, which has to go before the memory does.
    if (handle_) handle_->system->Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The climb starts at the collider's own object. A disabled or dying body is passed over
    // rather than ending the search, so an enabled one higher up can still be found.
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (Rigidbody* b = ComponentAs<Rigidbody>(c.get()); b && b->IsAlive() && b->enabled()) return b;
    return nullptr;
}

void Collider::OnEnable() {
    if (World* w = world()) w->System<PhysicsSystem>().Add(this);
}

void Collider::OnDisable() {
    if (handle_) handle_->system->Remove(this);
}

void Collider::ShapeChanged() {
    // Without a handle the collider is not registered, and there is no record to mark.
    if (handle_) handle_->system->MarkDirty(this);
}

// The offset goes through the whole transform, so the object's scale stretches it as well.
Vec3 Collider::WorldCenter() const { return transform()->TransformPoint(center); }

// --- Sphere ---------------------------------------------------------------------

float SphereCollider::WorldRadius() const { return std::fabs(radius) * MaxAbs(transform()->lossyScale()); }

Bounds SphereCollider::bounds() const { return {WorldCenter(), Vec3(WorldRadius())}; }

Vec3 SphereCollider::ClosestPoint(const Vec3& p) const {
    const Vec3 c = WorldCenter();
    const float r = WorldRadius();
    const Vec3 d = p - c;
    const float len = glm::length(d);
    // The radius is never negative, so this test also catches a point at the centre, and the
    // division is reached only when len is above zero.
    return len <= r ? p : c + d * (r / len);
}

// The keys cover only the component's own fields; the transform's scale is not part of them.
size_t SphereCollider::ShapeKey() const { return HashFloats({radius, center.x, center.y, center.z}); }

// --- Box ------------------------------------------------------------------------

Vec3 BoxCollider::WorldHalfExtents() const { return glm::abs(size * transform()->lossyScale()) * 0.5f; }

Bounds BoxCollider::bounds() const {
    return OrientedBoxBounds(WorldCenter(), transform()->rotation(), WorldHalfExtents());
}

Vec3 BoxCollider::ClosestPoint(const Vec3& p) const {
    const Quat q = transform()->rotation();
    const Vec3 c = WorldCenter();
    const Vec3 h = WorldHalfExtents();
    // Undoing the rotation lines the box up with the axes, so each coordinate can be clamped on
    // its own. An inside point is left where it is, apart from rounding.
    const Vec3 local = glm::inverse(q) * (p - c);
    return c + q * glm::clamp(local, -h, h);
}

size_t BoxCollider::ShapeKey() const {
    return HashFloats({size.x, size.y, size.z, center.x, center.y, center.z}, 2);
}

// --- Capsule --------------------------------------------------------------------

namespace {
Vec3 Axis(int direction) {
    Vec3 a{0};
    // Clamping keeps the index within the vector: a direction of 7 is treated as Z and a negative
    // one as X.
    a[std::clamp(direction, 0, 2)] = 1;
    return a;
}
}  // namespace

// The radius follows the larger scale across the axis, the height the scale along it. On Y with
// radius 0.5, height 2 and scale (1, 3, 2), the radius is 1, the half height 3 and the half
// segment 2. When the caps alone exceed the height, the segment is 0 and a sphere remains, taller
// than the height asked for.
void CapsuleCollider::WorldSize(float& outRadius, float& outHalfSegment) const {
    const Vec3 s = glm::abs(transform()->lossyScale());
    const int d = std::clamp(direction, 0, 2);
    float radial = 0;
    for (int i = 0; i < 3; ++i)
        if (i != d) radial = std::max(radial, s[i]);
    outRadius = std::fabs(radius) * radial;
    const float half = std::fabs(height) * s[d] * 0.5f;
    outHalfSegment = std::max(0.f, half - outRadius);
}

Bounds CapsuleCollider::bounds() const {
    float r, h;
    WorldSize(r, h);
    const Vec3 axis = transform()->rotation() * Axis(direction);
    const Vec3 c = WorldCenter();
    // A capsule is a sphere swept along its segment, so the box is the segment's reach on each
    // world axis plus the radius.
    return {c, glm::abs(axis) * h + Vec3(r)};
}

Vec3 CapsuleCollider::ClosestPoint(const Vec3& p) const {
    float r, h;
    WorldSize(r, h);
    const Vec3 axis = transform()->rotation() * Axis(direction);
    const Vec3 c = WorldCenter();
    // Projects p onto the axis and stops at the segment's ends; what follows is the sphere case
    // around that point.
    const Vec3 onSegment = c + axis * std::clamp(glm::dot(p - c, axis), -h, h);
    const Vec3 d = p - onSegment;
    const float len = glm::length(d);
    return len <= r ? p : onSegment + d * (r / len);
}

size_t CapsuleCollider::ShapeKey() const {
    return HashFloats({radius, height, static_cast<float>(direction), center.x, center.y, center.z}, 3);
}

// --- Mesh (convex hull) -----------------------------------------------------------

Bounds MeshCollider::bounds() const {
    Transform* t = transform();
    if (points.empty()) return {WorldCenter(), Vec3(0)};
    // Seeded with the first transformed point, so the box holds nothing but the cloud.
    Bounds b{t->TransformPoint(center + points[0]), Vec3(0)};
    for (const Vec3& p : points) b.Encapsulate(t->TransformPoint(center + p));
    return b;
}

Vec3 MeshCollider::ClosestPoint(const Vec3& p) const {
    if (points.empty()) return WorldCenter();
    // GJK between the hull and a point gives the nearest surface point; inside
    // the hull (negative distance) the point itself is the answer.
    std::unique_ptr<btCollisionShape> hull = MakeShape(*this);
    // The cast holds because MakeShape returns a btConvexHullShape for a MeshCollider, even one
    // without points.
    auto* hullShape = static_cast<btConvexShape*>(hull.get());
    // Removes the margin MakeShape set, so the distance is measured to the hull itself and not to
    // a padded surface.
    hullShape->setMargin(0.f);
    btSphereShape point(0.f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(hullShape, &point, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    // The hull's points already contain the scale, so this pose carries only the scaled centre and
    // the rotation.
    in.m_transformA = ToBt(WorldCenter(), transform()->rotation());
    in.m_transformB = ToBt(p, Quat(1, 0, 0, 0));
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    if (!out.m_hasResult || out.m_distance <= 0) return p;
    // The collector holds the point on B (the query point) and the normal
    // pointing from B towards A.
    return FromBt(out.m_pointInWorld) + FromBt(out.m_normalOnBInWorld) * out.m_distance;
}

size_t MeshCollider::ShapeKey() const {
    // The count and then each point go in, every hash seeding the next, so adding, moving or
    // reordering points alters the key.
    size_t h = HashFloats({center.x, center.y, center.z, static_cast<float>(points.size())}, 4);
    for (const Vec3& p : points) h = HashFloats({p.x, p.y, p.z}, h);
    return h;
}

// --- Shapes ---------------------------------------------------------------------

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c) {
    // The types are tried in turn, and sizes are held at 1e-4 or more so that a zero scale still
    // gives Bullet a shape with some extent.
    if (auto* s = dynamic_cast<const SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(std::max(s->WorldRadius(), 1e-4f));
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        const Vec3 h = glm::max(b->WorldHalfExtents(), Vec3(1e-4f));
        // With a smallest half extent of 0.1 the margin becomes 0.02; from 0.2 upwards it stays at
        // 0.04.
        auto box = std::make_unique<btBoxShape>(ToBt(h));
        // Bullet keeps the margin inside the box; thin boxes need a smaller one
        // or their faces would be rounded away.
        box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
        return box;
    }
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        float r, h;
        cap->WorldSize(r, h);
        r = std::max(r, 1e-4f);
        // Bullet's capsules take the distance between the cap centres, without the caps, hence
        // twice the half segment.
        switch (std::clamp(cap->direction, 0, 2)) {
            case 0:
                return std::make_unique<btCapsuleShapeX>(r, 2 * h);
            case 2:
                return std::make_unique<btCapsuleShapeZ>(r, 2 * h);
            default:
                return std::make_unique<btCapsuleShape>(r, 2 * h);
        }
    }
    if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        auto hull = std::make_unique<btConvexHullShape>();
        const Vec3 s = m->transform()->lossyScale();
        // Only the points are scaled here; the centre offset belongs to the body's pose. Passing
        // false puts off the box update, which recalcLocalAabb then does once for the whole cloud.
        for (const Vec3& p : m->points) hull->addPoint(ToBt(p * s), false);
        if (m->points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    // Any other Collider type gets a tiny sphere, so the result is never null.
    return std::make_unique<btSphereShape>(1e-4f);
}

GLOOPA_COMPONENT(Collider, "Collider") {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

GLOOPA_COMPONENT(SphereCollider, "SphereCollider") {
    t.Base("Collider");
    t.Field("radius", &SphereCollider::radius);
}

GLOOPA_COMPONENT(BoxCollider, "BoxCollider") {
    t.Base("Collider");
    t.Field("size", &BoxCollider::size);
}

GLOOPA_COMPONENT(CapsuleCollider, "CapsuleCollider") {
    t.Base("Collider");
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

GLOOPA_COMPONENT(MeshCollider, "MeshCollider") {
    t.Base("Collider");
    t.Field("points", &MeshCollider::points);
    t.Field("convex", &MeshCollider::convex);
}

}  // namespace platform
