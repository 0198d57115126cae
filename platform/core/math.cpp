/*
 * Parses hex colours and converts between rotations, directions and angles, keeping nothing
 * between calls. ToEuler undoes the order in which Euler multiplies its three turns.
 */
#include "platform/core/math.h"

#include <cstdio>
#include <cstring>

namespace platform {

// "#FF8000" gives the bytes 255, 128, 0 and keeps the preset alpha 255; out is written only after
// every digit has parsed.
bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    const size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = Color(v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f);
    return true;
}

namespace math {

Vec3 ToEuler(const Quat& qIn) {
    // Inverse of Y * X * Z: read the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 degrees, y and z turn about the same axis, so z becomes 0 and y takes both:
        // (90, 50, 20) reads back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float d) {
        d = std::fmod(d, 360.f);
        if (d < 0) d += 360.f;
        // A tiny negative angle plus 360 can round to 360 itself, outside the range.
        if (d >= 359.9999f) d = 0;
        return d;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = Normalized(forwardIn);
    if (glm::length(f) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(upIn, f);
    // An up parallel to forward gives no right axis, so +Z stands in for up; if forward lies along
    // Z too, right is +X.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-8f || lb < 1e-8f) return 0.f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kRad2Deg;
}

}  // namespace math
}  // namespace platform
