#pragma once
// Eased tweens of a transform's position, local scale or rotation. Each
// operation only builds the routine; start it on a component of your own
// (`owner->StartRoutine(TransformExtensions::SmoothMovement(t, goal, 0.5f))`)
// or await it from another routine. The value eases with smoothstep over
// `duration` seconds of scaled time and lands exactly on the target at the
// end; a duration of zero or less sets the target at the first resumption. A
// tween whose transform is destroyed ends quietly at its next resumption.
// Nothing cancels a tween that is already running on the same property.
#include "platform/core/component.h"

class TransformExtensions {
  public:
    /// Eases the world position to `target`.
    static platform::Routine SmoothMovement(platform::Transform* transform, platform::Vec3 target,
                                            float duration);
    /// Eases the local scale to `target`.
    static platform::Routine SmoothLocalScale(platform::Transform* transform, platform::Vec3 target,
                                              float duration);
    /// Eases the world rotation to `target` (normalised linear blend of rotations).
    static platform::Routine SmoothRotation(platform::Transform* transform, platform::Quat target,
                                            float duration);

    /// 3x² − 2x³ of x clamped to [0, 1].
    static float Smoothstep01(float x);
    /// Linear blend of two rotations along the shorter way, normalised.
    static platform::Quat LerpRotation(const platform::Quat& from, const platform::Quat& to, float t);
};
