#pragma once
// Value types shared by every layer. Coordinates are left-handed with +Y up and
// +Z forward (right = +X); the renderer uses left-handed view and projection so
// game maths reads the same as on the phone build.
#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, floats in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// Parses "#RRGGBB" or "#RRGGBBAA"; returns false on anything else.
    static bool FromHex(const char* text, Color& out);
};

namespace math {

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

inline Vec3 Right() { return {1, 0, 0}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Forward() { return {0, 0, 1}; }

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
inline Quat Euler(const Vec3& deg) {
    const Vec3 r = deg * kDeg2Rad;
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

/// Euler angles in degrees (each in [0, 360)) of a rotation built by Euler().
Vec3 ToEuler(const Quat& q);

inline Quat AngleAxis(float deg, const Vec3& axis) {
    return glm::angleAxis(deg * kDeg2Rad, glm::normalize(axis));
}

/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline float Length(const Vec3& v) { return glm::length(v); }
inline Vec3 Normalized(const Vec3& v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : Vec3(0);
}
inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
/// Cross product in the left-handed sense: Cross(Right, Up) == Forward.
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
/// Unsigned angle in degrees between two vectors.
float Angle(const Vec3& a, const Vec3& b);
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }

}  // namespace math
}  // namespace platform
