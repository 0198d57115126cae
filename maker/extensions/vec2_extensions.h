#pragma once
// Operations on 2-vectors.
#include "platform/core/math.h"

class Vec2Extensions {
  public:
    /// Uniform random float between range.x and range.y, both included (drawn
    /// from the current world's generator).
    static float RandomFloatMinMax(platform::Vec2 range);
    /// (x, 0, y): a point of the ground plane.
    static platform::Vec3 FromPlaneToVec3(platform::Vec2 v);
    /// Both roots of a·x² + b·x + c = 0 for coefficients (a, b, c), the root
    /// with +√d first. Unchecked: a negative discriminant gives NaNs and a = 0
    /// infinities or NaNs.
    static platform::Vec2 QuadraticFormula(platform::Vec3 coefficients);
};
