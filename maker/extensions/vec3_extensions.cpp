#include "maker/extensions/vec3_extensions.h"

#include <algorithm>

#include "platform/core/random.h"

using platform::Vec2;
using platform::Vec3;

Vec3 Vec3Extensions::Clamp(Vec3 value, Vec3 min, Vec3 max) {
    // Written out rather than std::clamp, which is undefined for min > max.
    auto one = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
    return {one(value.x, min.x, max.x), one(value.y, min.y, max.y), one(value.z, min.z, max.z)};
}

Vec3 Vec3Extensions::RandomVec3(Vec3 min, Vec3 max) {
    // Separate statements fix the draw order.
    const float x = platform::Random::RangeFloat(min.x, max.x);
    const float y = platform::Random::RangeFloat(min.y, max.y);
    const float z = platform::Random::RangeFloat(min.z, max.z);
    return {x, y, z};
}

Vec2 Vec3Extensions::ToVec2XZ(Vec3 v) { return {v.x, v.z}; }
