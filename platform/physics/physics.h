#pragma once
// World-wide physics settings and queries of the current world.
#include <string>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/math.h"

namespace platform {

class Collider;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

constexpr int kAllLayers = ~0;

class Physics {
public:
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    /// Colliders overlapping the sphere, in a deterministic order. Triggers count
    /// unless `hitTriggers` is false.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                                bool hitTriggers = true);
    /// Colliders overlapping the box (half extents, rotation), deterministic order.
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                             int layerMask = kAllLayers, bool hitTriggers = true);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e6f,
                        int layerMask = kAllLayers, bool hitTriggers = true);
    /// Whether layers a and b collide, per the collision matrix.
    static bool GetIgnoreLayerCollision(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
};

}  // namespace platform
