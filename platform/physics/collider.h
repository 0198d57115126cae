#pragma once
// Collision shapes. A collider belongs to the Rigidbody on its object or on the
// nearest parent; without one it is static. A trigger reports enter/exit and
// does not push.
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace platform {

struct ColliderHandle;

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    bool Contains(const Vec3& p) const;
};

class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0};

    void SetTrigger(bool on);
    /// World-space bounding box.
    virtual Bounds bounds() const = 0;
    Rigidbody* attachedRigidbody() const;
    /// Point on the collider nearest to `p` (world space).
    Vec3 ClosestPoint(const Vec3& p) const;

    void OnEnable() override;
    void OnDisable() override;
    /// Call after changing size fields at run time.
    void ShapeChanged();

    ColliderHandle* handle() const { return handle_.get(); }

private:
    std::unique_ptr<ColliderHandle> handle_;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Bounds bounds() const override;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};
    Bounds bounds() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z
    Bounds bounds() const override;
};

/// Convex hull of a point cloud (local space).
class MeshCollider : public Collider {
public:
    std::vector<Vec3> points;
    bool convex = true;
    Bounds bounds() const override;
};

}  // namespace platform
