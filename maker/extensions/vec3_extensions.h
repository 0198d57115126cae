#pragma once
// Operations on 3-vectors.
#include "platform/core/math.h"

class Vec3Extensions {
  public:
    /// Each component clamped to its own [min, max].
    static platform::Vec3 Clamp(platform::Vec3 value, platform::Vec3 min, platform::Vec3 max);
    /// Each component uniform between its min and max, both included, drawn in
    /// the order x, y, z from the current world's generator.
    static platform::Vec3 RandomVec3(platform::Vec3 min, platform::Vec3 max);
    /// (x, z): the ground-plane part.
    static platform::Vec2 ToVec2XZ(platform::Vec3 v);
};
