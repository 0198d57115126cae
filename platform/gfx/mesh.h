#pragma once
// Procedural meshes. Every kind is built in its own unit space and sized by the
// object's transform, except ring tiles, whose radii, arc and thickness are
// part of the shape (a tile's origin is the tower axis).
//
//   Sphere    radius 0.5, centred
//   Box       1 x 1 x 1, centred
//   Pyramid   1 x 1 square base at y = -0.5, apex at y = +0.5
//   RingTile  annular sector around +Y: radii [innerRadius, outerRadius], arc
//             `arcDegrees` centred on +Z, top face at y = 0, bottom at -thickness
//   Cylinder  radius 0.5, y in [-0.5, 0.5], capped
//   Tube      open pipe: outer radius 0.5, inner radius 0.4, y in [-0.5, 0.5]
//   Coin      disc facing -Z (towards a camera looking along +Z): radius 0.5,
//             thickness 0.12, with a raised rim on both faces
//   Spike     cone: base radius 0.5 at y = 0, tip at y = 1
//   Quad      1 x 1 in the XY plane facing -Z
//   Custom    a mesh built by game code and stored with RegisterCustomMesh
#include <cstdint>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace platform {

enum class MeshKind { Sphere, Box, Pyramid, RingTile, Cylinder, Tube, Coin, Spike, Quad, Custom };
GLOOPA_ENUM(MeshKind, "Sphere", "Box", "Pyramid", "RingTile", "Cylinder", "Tube", "Coin", "Spike", "Quad",
            "Custom")

struct MeshParams {
    MeshKind kind = MeshKind::Box;
    // Ring tiles only.
    float innerRadius = 2.f;
    float outerRadius = 4.f;
    float arcDegrees = 30.f;
    float thickness = 0.5f;
    // Custom meshes only: the key returned by RegisterCustomMesh.
    uint64_t customKey = 0;

    bool operator==(const MeshParams& o) const;
    /// Identity for mesh caches: parameters that do not shape this kind are ignored.
    uint64_t Key() const;
};

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, clockwise seen from outside (left-handed front faces)
    Vec3 boundsMin{0}, boundsMax{0};
};

/// Stores a mesh built by game code under a key derived from its content and
/// returns the key to put in MeshParams::customKey. Registering the same key
/// again keeps the stored mesh, so a level that is reloaded reuses its meshes.
uint64_t RegisterCustomMesh(uint64_t contentKey, MeshData data);

/// An open pipe swept along a line of centres (at least two): outer and inner
/// walls and flat rims at both ends, the cross-section carried along without
/// twisting.
MeshData BuildSweptTube(const std::vector<Vec3>& centres, float outerRadius, float innerRadius, int sides);

/// How finely a round mesh is cut. Coarse has about a quarter of the
/// triangles of a sphere and half of a coin's, for copies that stay small on
/// the screen; the other kinds look the same at both.
enum class MeshDetail : uint8_t { Full, Coarse };

/// Whether `kind` is built with fewer triangles at MeshDetail::Coarse.
bool HasCoarseDetail(MeshKind kind);

/// Builds the mesh for the given parameters. Nonsensical ring values (inner >=
/// outer, arc <= 0) are clamped into a thin valid tile rather than failing.
MeshData BuildMesh(const MeshParams& params, MeshDetail detail = MeshDetail::Full);

}  // namespace platform
