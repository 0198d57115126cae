#pragma once
// World-wide physics settings and queries, as game code calls them. Queries
// and gravity act on the current world's PhysicsSystem; the layer collision
// matrix is one of the world's services (the start-up helper fills it from
// settings.json).
#include <cstdint>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

class Collider;
class Component;
class PhysicsSystem;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

constexpr int kAllLayers = ~0;

/// Remembers one overlap query and its answer, for a caller that asks the same
/// question every physics step (a sensor volume): while nothing in the
/// simulation changed where the query looks, the answer is given again
/// without querying. Answers are the same as the plain query's.
class OverlapCache {
  public:
    OverlapCache() = default;
    /// A copy starts empty and awake.
    OverlapCache(const OverlapCache&) {}
    OverlapCache& operator=(const OverlapCache&) { return *this; }
    ~OverlapCache();
    void Clear() { epoch_ = 0; }
    /// Whether its owner sleeps on its answer (Physics::SleepUntilChanged).
    bool sleeping() const { return sleeper_ != nullptr; }

  private:
    friend class PhysicsSystem;
    // While its owner sleeps on it: who, the system that wakes it, its leaf
    // in that system's tree of sleepers, and the transform it watches.
    Component* sleeper_ = nullptr;
    PhysicsSystem* sleepSystem_ = nullptr;
    void* sleepLeaf_ = nullptr;
    const Transform* sleepTransform_ = nullptr;
    const void* system_ = nullptr;
    uint64_t epoch_ = 0;  // 0: empty
    int shape_ = 0;       // 1 sphere, 2 box
    Vec3 center_{0}, half_{0};
    Quat rotation_{1, 0, 0, 0};
    int mask_ = 0;
    bool triggers_ = true;
    Vec3 min_{0}, max_{0};
    std::vector<Ref<Collider>> found_;
};

class Physics {
  public:
    /// Default (0, -9.81, 0).
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    /// Enabled colliders on `layerMask` overlapping the sphere, ordered by
    /// instance id (creation order). Triggers count unless `hitTriggers` is false.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                                bool hitTriggers = true);
    /// Same for a box given by its centre, half extents and rotation.
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& rotation, int layerMask = kAllLayers,
                                             bool hitTriggers = true);
    /// The same queries, answered from `cache` when nothing changed there.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                bool hitTriggers, OverlapCache& cache);
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& rotation, int layerMask, bool hitTriggers,
                                             OverlapCache& cache);
    /// Puts `owner`'s FixedUpdate to sleep on the answer `cache` holds (taken
    /// by this step's query): it is called again as soon as something changes
    /// where that query looks (a collider or body arriving, leaving, moving,
    /// changing layer or trigger flag) or the owner's object moves, at its
    /// own turn in the pass. Until then it costs nothing. Returns false, and
    /// leaves the owner awake, when the answer is already out of date.
    static bool SleepUntilChanged(OverlapCache& cache, Component* owner);
    /// Closest collider along the ray (colliders containing the origin are not
    /// hit). `direction` need not be normalised.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e5f,
                        int layerMask = kAllLayers, bool hitTriggers = true);

    /// True when collisions between layers a and b are ignored.
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Switches collisions between layers a and b off (or back on); takes
    /// effect before the next physics step of the current world.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Every layer collides with every layer again (tests, settings reload).
    static void ResetLayerCollisionMatrix();
    /// Bumped by every change of a matrix (of any world); physics systems
    /// compare it, so it is a plain read.
    static unsigned LayerMatrixVersion();
};

}  // namespace platform
