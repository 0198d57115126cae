#pragma once
// Fits a collider to what lies on and beneath its scene object.
//
// The boxes gathered are world-space and axis-aligned, from the collider's own
// object and its active descendants. Their total box gives the new centre
// (total centre minus the transform's world position, a plain difference that
// does not undo rotation or scale) and the size: a sphere takes the largest
// half-extent as radius, a box the total size, a capsule the total height and
// the larger of the x and z half-extents as radius. Other kinds keep their
// settings. With nothing gathered the collider is left unchanged.
namespace platform {
class Collider;
}

class ColliderExtensions {
  public:
    /// Renderers first, then colliders (this one included).
    static void AutosizeCollider(platform::Collider* collider);
    /// Renderers only.
    static void AutosizeColliderOnlyMeshes(platform::Collider* collider);
    /// The other colliders only (this one left out).
    static void AutosizeColliderOnlyColliders(platform::Collider* collider);
};
