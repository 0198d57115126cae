#pragma once
// Collision shapes. A collider belongs to the nearest enabled Rigidbody on its
// object or on a parent; without one it is static (moving its transform moves
// it). A trigger reports enter/exit and does not push.
//
// Shapes are sized in world units from the collider's fields and the
// transform's lossy scale; `center` is in the collider object's local space.
// Field changes (size, radius, centre, trigger flag) and layer changes are
// noticed by the physics system before the next step or query; ShapeChanged()
// is only needed to force a rebuild.
#include <vector>

#include "platform/core/component.h"

namespace platform {

struct ColliderHandle;  // the physics system's record of this collider

/// World-space axis-aligned box.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    bool Contains(const Vec3& p) const;
    /// Grows the box to hold `p`.
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

class Rigidbody;

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    Vec3 center{0};

    void SetTrigger(bool on) { isTrigger = on; }
    /// World-space bounding box of the shape.
    virtual Bounds bounds() const = 0;
    /// The enabled Rigidbody this collider moves with (own object or nearest
    /// parent), or nullptr when static.
    Rigidbody* attachedRigidbody() const;
    /// Point on (or inside) the collider nearest to `p`, world space; `p` itself
    /// when it is inside.
    virtual Vec3 ClosestPoint(const Vec3& p) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    /// Forces the shape to be rebuilt before the next step.
    void ShapeChanged();

    /// World pose of the shape's centre (rotation of the object, centre offset
    /// scaled and turned).
    Vec3 WorldCenter() const;
    /// Changes whenever a field that shapes the collider changes.
    virtual size_t ShapeKey() const = 0;

    ColliderHandle* handle() const { return handle_; }

  private:
    friend class PhysicsSystem;
    ColliderHandle* handle_ = nullptr;  // owned by the physics system
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    /// Radius in world units (times the largest scale axis).
    float WorldRadius() const;
    Bounds bounds() const override;
    Vec3 ClosestPoint(const Vec3& p) const override;
    size_t ShapeKey() const override;
};

class BoxCollider : public Collider {
  public:
    /// Full edge lengths, local units.
    Vec3 size{1};
    /// Half extents in world units.
    Vec3 WorldHalfExtents() const;
    Bounds bounds() const override;
    Vec3 ClosestPoint(const Vec3& p) const override;
    size_t ShapeKey() const override;
};

/// A capsule along one local axis; `height` includes both caps.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z
    /// World radius and half length of the inner segment.
    void WorldSize(float& outRadius, float& outHalfSegment) const;
    Bounds bounds() const override;
    Vec3 ClosestPoint(const Vec3& p) const override;
    size_t ShapeKey() const override;
};

/// Convex hull of a point cloud (local space, relative to `center`). Concave
/// meshes are not supported: the hull is always used.
class MeshCollider : public Collider {
  public:
    std::vector<Vec3> points;
    bool convex = true;
    Bounds bounds() const override;
    Vec3 ClosestPoint(const Vec3& p) const override;
    size_t ShapeKey() const override;
};

}  // namespace platform
