/*
 * Stateless helpers that draw from a range, lift plane points and solve quadratics.
 */
#include "maker/extensions/vec2_extensions.h"

#include <cmath>

#include "platform/core/random.h"

using platform::Vec2;
using platform::Vec3;

float Vec2Extensions::RandomFloatMinMax(Vec2 range) { return platform::Random::RangeFloat(range.x, range.y); }

Vec3 Vec2Extensions::FromPlaneToVec3(Vec2 v) { return {v.x, 0.f, v.y}; }

Vec2 Vec2Extensions::QuadraticFormula(Vec3 k) {
    const float a = k.x, b = k.y, c = k.z;
    // For (1, -3, 2) root is 1 and the result is (2, 1).
    const float root = std::sqrt(b * b - 4.f * a * c);
    return {(root - b) / (2.f * a), (-b - root) / (2.f * a)};
}
