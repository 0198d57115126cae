#pragma once
// Pointing a position constraint at one transform, and emptying it.
#include "platform/core/math.h"

namespace platform {
class PositionConstraint;
class Transform;
}  // namespace platform

class PositionConstraintExtensions {
  public:
    /// Source 0 follows `transform` with weight 1 (a source is added when there
    /// is none; other sources are left alone); the translation offset becomes
    /// `offset` and the constraint is switched on.
    static void SetConstraint(platform::PositionConstraint* constraint, platform::Transform* transform,
                              platform::Vec3 offset);
    /// Removes every source.
    static void ClearConstraint(platform::PositionConstraint* constraint);
};
