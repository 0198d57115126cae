/*
 * Builds meshes of each shape and checks the geometry itself: index ranges, normals, winding,
 * bounds, closed surfaces and cache keys. ExpectWellFormed holds the rules common to all shapes,
 * and the tests add what is particular to one, such as the sector of a ring tile or the path of a
 * swept tube. Fixed shapes are built at full and coarse detail, as both must keep the same
 * outline. A custom mesh has to be registered first, and BuildMesh then finds it by the key that
 * registration returned.
 */
#include "platform/gfx/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform;

namespace {

MeshParams Kind(MeshKind k) {
    MeshParams p;
    p.kind = k;
    return p;
}

// Every triangle must face the way its vertex normals say (outward, with the
// left-handed clockwise front faces the GL renderer culls against).
void ExpectWellFormed(const MeshData& m, const char* what) {
    // A failed ASSERT leaves only this function, and the calling test runs on. The index range is
    // proved here, before the loop below uses the indices to reach vertices.
    ASSERT_FALSE(m.vertices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
    for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << what;
    int facingWrong = 0, real = 0, empty = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        // The cross product points to the side the triangle faces, and its length is twice the
        // area. For a = (0,0,0), b = (0,1,0), c = (1,0,0) it is (0,0,-1): seen from -Z with x to
        // the right, the corners run clockwise, so the vertex normals must point towards -Z as
        // well.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-7f) {
            ++empty;
            continue;
        }
        ++real;
        if (glm::dot(n, a.normal + b.normal + c.normal) <= 0) ++facingWrong;
    }
    EXPECT_GT(real, 0) << what;
    EXPECT_EQ(facingWrong, 0) << what << ": triangles wound against their normals";
    // A triangle without area draws nothing yet still costs vertex work.
    EXPECT_EQ(empty, 0) << what << ": triangles without area";
}

}  // namespace

TEST(Mesh, EveryKindIsWellFormedWithDocumentedBounds) {
    struct Case {
        MeshKind kind;
        Vec3 lo, hi;
    };
    const Case cases[] = {
        {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Pyramid, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Tube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Coin, {-0.5f, -0.5f, -0.06f}, {0.5f, 0.5f, 0.06f}},
        {MeshKind::Spike, {-0.5f, 0.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        {MeshKind::Quad, {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}},
    };
    for (const auto& c : cases)
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
            const MeshData m = BuildMesh(Kind(c.kind), detail);
            const std::string name =
                std::string(TraceName(c.kind)) + (detail == MeshDetail::Coarse ? " (coarse)" : "");
            ExpectWellFormed(m, name.c_str());
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(m.boundsMin[k], c.lo[k], 2e-3f) << name << " axis " << k;
                EXPECT_NEAR(m.boundsMax[k], c.hi[k], 2e-3f) << name << " axis " << k;
            }
            // Only the round kinds have a cut of their own, and it is cheaper.
            const size_t full = BuildMesh(Kind(c.kind)).indices.size();
            // A kind without a coarse cut must give the same index count at both settings. For the
            // others the coarse mesh may have at most half: 600 indices in full allow 300.
            if (detail == MeshDetail::Full || !HasCoarseDetail(c.kind))
                EXPECT_EQ(m.indices.size(), full) << name;
            else
                EXPECT_LE(m.indices.size() * 2, full) << name;
        }
}

TEST(Mesh, ClosedShapesEncloseTheirCentre) {
    // A closed surface seen from its centre covers the full sphere of directions:
    // the signed solid angles of its outward triangles sum to 4*pi.
    for (MeshKind k :
         {MeshKind::Sphere, MeshKind::Box, MeshKind::Pyramid, MeshKind::Cylinder, MeshKind::Coin})
        for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
            const MeshData m = BuildMesh(Kind(k), detail);
            // The sum works only with the origin strictly inside the shape, so a spike, whose base
            // lies at y = 0, could not be tested this way. A hole lowers the total, and a flipped
            // triangle takes its share off twice.
            double total = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const glm::dvec3 a = m.vertices[m.indices[i]].position,
                                 b = m.vertices[m.indices[i + 1]].position,
                                 c = m.vertices[m.indices[i + 2]].position;
                const double la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
                // The tangent of half the solid angle is num / den. For corners on the three unit
                // axes both are 1, giving 2 * atan2(1, 1) = pi/2, an eighth of the sphere. atan2
                // also stays right when den is negative, as it is for a triangle that covers more
                // than pi.
                const double num = glm::dot(a, glm::cross(b, c));
                const double den =
                    la * lb * lc + glm::dot(a, b) * lc + glm::dot(a, c) * lb + glm::dot(b, c) * la;
                total += 2 * std::atan2(num, den);
            }
            // Outward triangles wind clockwise seen from outside, so the sum is -4*pi.
            EXPECT_NEAR(std::fabs(total), 4 * 3.14159265358979, 1e-3)
                << TraceName(k) << (detail == MeshDetail::Coarse ? " (coarse)" : "")
                << " has holes or flipped faces";
        }
}

TEST(Mesh, RingTileStaysInsideItsSector) {
    struct Case {
        float inner, outer, arc, thickness;
    };
    const Case cases[] = {{2, 4, 30, 0.5f}, {0, 3, 90, 0.2f}, {3.5f, 6, 45, 1}, {2, 4, 360, 0.5f}};
    for (const auto& c : cases) {
        MeshParams p;
        p.kind = MeshKind::RingTile;
        p.innerRadius = c.inner;
        p.outerRadius = c.outer;
        p.arcDegrees = c.arc;
        p.thickness = c.thickness;
        const MeshData m = BuildMesh(p);
        ExpectWellFormed(m, "RingTile");
        float rMin = 1e9f, rMax = 0, aMax = 0;
        for (const auto& v : m.vertices) {
            const float r = std::hypot(v.position.x, v.position.z);
            rMin = std::min(rMin, r);
            rMax = std::max(rMax, r);
            EXPECT_GE(v.position.y, -c.thickness - 1e-4f);
            EXPECT_LE(v.position.y, 1e-4f);
            // The angle is measured from +Z round the y axis and means nothing on the axis itself,
            // where the tile with inner radius 0 may have vertices.
            if (r > 1e-4f)
                aMax = std::max(aMax, std::fabs(std::atan2(v.position.x, v.position.z)) * math::kRad2Deg);
        }
        EXPECT_NEAR(rMin, c.inner, 1e-3f);
        EXPECT_NEAR(rMax, c.outer, 1e-3f);
        // An arc of 30 degrees reaches 15 to either side, and the full ring reaches 180. Since
        // aMax takes absolute values, it limits both sides at once.
        EXPECT_NEAR(aMax, std::min(c.arc * 0.5f, 180.f), 0.01f) << "arc " << c.arc << " is centred on +Z";
        EXPECT_NEAR(m.boundsMax.y, 0, 1e-4f) << "top face at y = 0";
        EXPECT_NEAR(m.boundsMin.y, -c.thickness, 1e-4f);
    }
}

TEST(Mesh, RingTileWithNonsenseValuesStillBuilds) {
    MeshParams p;
    p.kind = MeshKind::RingTile;
    // Inner beyond outer, a negative arc and no thickness would each leave nothing to draw.
    // ExpectWellFormed wants real triangles and none without area, so the builder has to replace
    // these values; which ones it picks is left open.
    p.innerRadius = 5;
    p.outerRadius = 3;
    p.arcDegrees = -10;
    p.thickness = 0;
    ExpectWellFormed(BuildMesh(p), "clamped RingTile");
}

TEST(Mesh, CacheKeySeparatesRingShapesOnly) {
    MeshParams a, b;
    a.kind = b.kind = MeshKind::Box;
    b.innerRadius = 9;  // ignored by boxes
    EXPECT_EQ(a.Key(), b.Key());
    a.kind = b.kind = MeshKind::RingTile;
    EXPECT_NE(a.Key(), b.Key());
    // Evens out the radius again, so that the arc alone can make the next two keys differ.
    b.innerRadius = a.innerRadius;
    b.arcDegrees = 31;
    EXPECT_NE(a.Key(), b.Key());
    EXPECT_NE(Kind(MeshKind::Sphere).Key(), Kind(MeshKind::Box).Key());
}

TEST(Mesh, SweptTubeFollowsItsCentresAndFacesOutwards) {
    // A helix: a quarter turn of radius 3 rising 2.
    std::vector<Vec3> centres;
    for (int i = 0; i <= 24; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / 24.f;
        centres.emplace_back(3.f * std::cos(a), 2.f * static_cast<float>(i) / 24.f, 3.f * std::sin(a));
    }
    const MeshData m = BuildSweptTube(centres, 0.5f, 0.4f, 12);
    ExpectWellFormed(m, "swept tube");
    // Every vertex lies at the outer or the inner radius from the nearest centre.
    for (const MeshVertex& v : m.vertices) {
        float nearest = 1e9f;
        for (const Vec3& c : centres) nearest = std::min(nearest, glm::length(v.position - c));
        EXPECT_LE(nearest, 0.5f + 1e-3f);
    }
    // The path starts at (3, 0, 0), so the tube reaches x = 3 + 0.5. It climbs at about 23
    // degrees, and a ring square to it goes down only 0.5 * cos(23), about 0.46, which the margin
    // of 0.05 takes in.
    EXPECT_NEAR(m.boundsMax.x, 3.5f, 0.05f);
    EXPECT_NEAR(m.boundsMin.y, -0.5f, 0.05f);
    EXPECT_TRUE(BuildSweptTube({Vec3(0)}, 0.5f, 0.4f, 12).vertices.empty()) << "one centre is no tube";

    // Stored under a content key, it is what a custom renderer draws.
    MeshParams p;
    p.kind = MeshKind::Custom;
    p.customKey = RegisterCustomMesh(0xABCDEFull, m);
    EXPECT_EQ(BuildMesh(p).vertices.size(), m.vertices.size());
    // The empty mesh must be dropped: had it replaced the first, the build below would return no
    // vertices. Different content therefore needs a different key.
    EXPECT_EQ(RegisterCustomMesh(0xABCDEFull, MeshData{}), p.customKey) << "the same key keeps its mesh";
    EXPECT_EQ(BuildMesh(p).vertices.size(), m.vertices.size());
}
