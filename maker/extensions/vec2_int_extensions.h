#pragma once
// Operations on integer 2-vectors.
#include "platform/core/math.h"

class Vec2IntExtensions {
  public:
    /// Uniform random integer in [range.x, range.y), or in [range.x, range.y]
    /// with `maxInclusive` (drawn from the current world's generator).
    static int RandomFloatMinMax(glm::ivec2 range, bool maxInclusive);
};
