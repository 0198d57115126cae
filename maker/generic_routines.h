#pragma once
// Ready-made timed routines: delays before a callback, waits on the scaled or
// the real clock, and timed movements of a transform along a Bézier curve or
// towards another transform. Each operation either builds the routine (to be
// started by the caller or awaited inside another routine) or, given an owner
// component, starts it on that owner at once; such a routine lives and dies
// with its owner, and an owner that is not alive makes the call do nothing.
#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace MorvoResources::MorvoUtils {

class GenericRoutines {
  public:
    using Callback = std::function<void()>;
    using Vec3 = platform::Vec3;
    using Transform = platform::Transform;
    using Component = platform::Component;
    using Routine = platform::Routine;

    static Routine DoAfterTime(float time, Callback effect);
    static void DoAfterTime(float time, Callback effect, Component* owner);
    static Routine DoAfterRealTime(float time, Callback effect);

    static Routine WaitSeconds(float seconds);
    static Routine WaitSecondsRealtime(float seconds);

    /// Moves `obj` along the Bézier curve from its position through `points`.
    /// `points` may be null (nothing moves, no callback).
    static Routine Interpolate(Transform* obj, float time, Callback callback,
                               const std::vector<Vec3>* points);
    static void Interpolate(Transform* obj, float time, Callback callback, Component* owner,
                            const std::vector<Vec3>* points);
    /// Reads the transforms' positions now; later movements are not followed.
    static void Interpolate(Transform* obj, float time, Callback callback, Component* owner,
                            const std::vector<Transform*>& transforms);

    /// Straight line towards target + offset, following the target as it moves.
    static Routine MoveTo(Transform* obj, float time, Transform* target, Vec3 offset, Callback callback);
    static void MoveTo(Transform* obj, float time, Transform* target, Vec3 offset, Callback callback,
                       Component* owner);
    static void MoveTo(Transform* obj, float time, Transform* target, Callback callback, Component* owner);
};

}  // namespace MorvoResources::MorvoUtils
