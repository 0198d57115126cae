// The pipe curve: its length, and constant-speed sampling by fraction of the length.
#include "game/transports/path_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Gloopa::PathCurve;
using platform::Vec3;

constexpr float kPi = 3.14159265358979f;

std::vector<Vec3> ArcPoints(float radius, float degrees, int n) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        const float a = degrees * kPi / 180.f * static_cast<float>(i) / static_cast<float>(n - 1);
        pts.emplace_back(radius * std::cos(a), 0.5f * static_cast<float>(i), radius * std::sin(a));
    }
    return pts;
}

struct KnownCurve {
    std::string name;
    std::vector<Vec3> points;
    float length;     // the exact length of the curve the points sample
    float tolerance;  // relative
    // Distance of a point from the shape the points sample (0 on it).
    float (*offShape)(Vec3);
};

TEST(PathCurve, LengthAndEvenSpacingMatchKnownShapes) {
    const std::vector<KnownCurve> cases = {
        {"straight line of length 10 through unevenly spaced points",
         {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(6, 0, 0), Vec3(10, 0, 0)},
         10.f,
         1e-4f,
         [](Vec3 p) { return std::hypot(p.y, p.z); }},
        {"helix quarter turn of radius 4 rising 4", ArcPoints(4.f, 90.f, 9), std::hypot(2.f * kPi, 4.f),
         0.005f, [](Vec3 p) { return std::fabs(std::hypot(p.x, p.z) - 4.f); }},
        {"half circle of radius 6 rising 3", ArcPoints(6.f, 180.f, 13), std::hypot(6.f * kPi, 6.f), 0.005f,
         [](Vec3 p) { return std::fabs(std::hypot(p.x, p.z) - 6.f); }},
    };
    for (const KnownCurve& c : cases) {
        SCOPED_TRACE(c.name);
        PathCurve curve;
        curve.Build(c.points);
        ASSERT_TRUE(curve.Valid());
        EXPECT_NEAR(curve.Length(), c.length, c.length * c.tolerance);
        EXPECT_EQ(curve.FirstVertex(), c.points.front());
        EXPECT_EQ(curve.PointAtFraction(0.f), c.points.front());
        EXPECT_EQ(curve.PointAtFraction(1.f), c.points.back());
        // Equal steps of t are equal steps along the curve, and stay on the shape.
        const int steps = 40;
        const float expected = curve.Length() / steps;
        Vec3 prev = curve.PointAtFraction(0.f);
        for (int i = 1; i <= steps; ++i) {
            const Vec3 p = curve.PointAtFraction(static_cast<float>(i) / steps);
            EXPECT_NEAR(glm::length(p - prev), expected, expected * 0.01f) << "step " << i;
            EXPECT_LT(c.offShape(p), 0.04f) << "step " << i;  // a spline, not the circle itself
            prev = p;
        }
    }
}

TEST(PathCurve, FractionsOutsideZeroToOneStopAtTheEnds) {
    PathCurve curve;
    curve.Build({Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(3, 0, 4)});
    EXPECT_EQ(curve.PointAtFraction(1.3f), Vec3(3, 0, 4));
    EXPECT_EQ(curve.PointAtFraction(57.f), Vec3(3, 0, 4));
    EXPECT_EQ(curve.PointAtFraction(-0.5f), Vec3(0, 0, 0));
    EXPECT_NEAR(glm::length(curve.TangentAtFraction(0.f) - Vec3(0, 0, 1)), 0.f, 0.05f);
}

TEST(PathCurve, TooFewDistinctPointsGiveNoCurve) {
    const std::vector<std::vector<Vec3>> cases = {{}, {Vec3(1, 2, 3)}, {Vec3(1, 2, 3), Vec3(1, 2, 3)}};
    for (const auto& pts : cases) {
        PathCurve curve;
        curve.Build(pts);
        EXPECT_FALSE(curve.Valid()) << pts.size() << " points";
        EXPECT_EQ(curve.Length(), 0.f);
    }
    // Repeated points inside a longer list are merged, not fatal.
    PathCurve curve;
    curve.Build({Vec3(0), Vec3(0), Vec3(5, 0, 0), Vec3(5, 0, 0)});
    EXPECT_TRUE(curve.Valid());
    EXPECT_NEAR(curve.Length(), 5.f, 1e-4f);
}

}  // namespace
