#pragma once
// One frame's drawing work, read from the scene without touching GL: the
// camera, sky and light, the meshes (opaque, then transparent back to front),
// blob shadows, world-space particles and trail ribbons. The window layer turns
// this into GL calls; benchmarks and tests can build it headless.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/mesh.h"

namespace platform {

class World;

enum class ShaderKind { Lit, Unlit, Jelly };

struct DrawCamera {
    Mat4 view{1}, projection{1}, viewProjection{1};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    float fieldOfView = 60;
    Color background;
};

struct DrawLight {
    Vec3 direction{0.5f, -1, 0.6f};  // direction the light travels (unit)
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float ambient = 0.55f;
};

struct DrawSky {
    bool enabled = false;
    Color top, horizon, bottom;
    float gradientHeight = 0.4f;
    float fogStart = 30, fogEnd = 140;
};

struct MeshDraw {
    MeshParams mesh;
    ShaderKind shader = ShaderKind::Lit;
    Mat4 model{1};
    Color color, shadow, rim;  // shadow and rim: jelly only
    float wobble = 0;          // jelly: displacement amplitude (object units)
    float wobbleSpeed = 0;
    float depth = 0;  // distance along the camera's forward
    /// Coarse for a round lit or unlit mesh whose outline stays under
    /// kCoarseBelowPixels across: its facets are then under half a pixel deep.
    MeshDetail detail = MeshDetail::Full;
};

/// Screen pixels (across the height) under which a round mesh is drawn coarse.
constexpr float kCoarseBelowPixels = 64.f;

struct ShadowDraw {
    Vec3 center{0};
    Vec3 normal{0, 1, 0};
    float radius = 0;
    float alpha = 0;
};

struct BillboardDraw {
    Vec3 position{0};
    float size = 0;  // diameter, world units
    Color color;
};

struct TrailVertex {
    Vec3 position{0};
    Color color;
    float across = 0;  // -1 .. 1 across the ribbon (for soft edges)
};

struct FrameDrawList {
    DrawCamera camera;
    DrawLight light;
    DrawSky sky;
    float time = 0;  // seconds of game time, for shader animation
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;  // sorted far to near
    std::vector<ShadowDraw> shadows;
    std::vector<BillboardDraw> particles;     // sorted far to near
    std::vector<TrailVertex> trailTriangles;  // triangle list, 3 per triangle

    /// Empties the lists and keeps their storage.
    void Clear();
};

/// The six planes of a view-projection's clip volume (normals inward), for
/// leaving out what the camera cannot see.
struct Frustum {
    explicit Frustum(const Mat4& viewProjection);
    bool SphereVisible(const Vec3& center, float radius) const;
    Vec4 planes[6];
};

/// The jelly shader's wobble wave at a point of the mesh (object units) at
/// `time` seconds; the surface there moves by normal × wave × amplitude.
/// Must match JELLY in assets/shaders/mesh.vert.
float JellyWobbleWave(Vec3 objectPoint, float time, float speed);

/// Fills `out` for the world's current state seen on a screen of `screenPixels`:
/// what lies outside the camera's view is left out of every list.
/// Meshes under a jelly (its face) ride the jelly's wobbling surface, so they
/// stay on the body while it squashes and shakes.
void BuildDrawList(World& world, Vec2 screenPixels, FrameDrawList& out);

}  // namespace platform
