#include "platform/gfx/draw_list.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/anim/particle_system.h"
#include "platform/anim/trail_renderer.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/blob_shadow.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/light.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sky_settings.h"

namespace platform {

void FrameDrawList::Clear() {
    opaque.clear();
    transparent.clear();
    shadows.clear();
    particles.clear();
    trailTriangles.clear();
}

namespace {

ShaderKind KindOf(const std::string& shader) {
    if (shader == "jelly") return ShaderKind::Jelly;
    if (shader == "unlit") return ShaderKind::Unlit;
    return ShaderKind::Lit;
}

void SetCamera(World& world, Vec2 screen, DrawCamera& out) {
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.f;
    Vec3 pos(0, 6, -12);
    Quat rot = math::LookRotation(Vec3(0, 1, 0) - pos);
    float fov = 60, nearClip = 0.3f, farClip = 1000;
    Color background(0.53f, 0.80f, 0.98f, 1);
    if (Camera* cam = Camera::Main(world)) {
        pos = cam->transform()->position();
        rot = cam->transform()->rotation();
        fov = cam->fieldOfView;
        nearClip = cam->nearClipPlane;
        farClip = cam->farClipPlane;
        background = cam->backgroundColor;
    }
    out.view = Camera::ViewMatrix(pos, rot);
    out.projection = Camera::Projection(fov, aspect, nearClip, farClip);
    out.viewProjection = out.projection * out.view;
    out.position = pos;
    out.forward = rot * Vec3(0, 0, 1);
    out.fieldOfView = fov;
    out.background = background;
}

float WobbleAmplitude(const SkinnedMeshRenderer& sk) {
    // A squashed shape (scale away from round) and a fresh change of scale
    // both make the jelly wobble more.
    const Vec3 s = glm::abs(sk.transform()->lossyScale());
    const float mean = std::max((s.x + s.y + s.z) / 3.f, 1e-4f);
    const float squash = math::Length(s / mean - Vec3(1));
    return sk.wobbleAmount * (0.25f + std::min(squash * 2.f, 1.f) + sk.jiggle());
}

// The nearest jelly above `t` (not on `t` itself).
const SkinnedMeshRenderer* JellyAbove(const Transform* t) {
    for (const Transform* p = t->parent(); p; p = p->parent())
        if (auto* sk = p->gameObject()->GetComponent<SkinnedMeshRenderer>(); sk && sk->enabled()) return sk;
    return nullptr;
}

// Where the jelly's surface under a child's origin has moved to, in world units.
Vec3 SurfaceShift(const SkinnedMeshRenderer& jelly, const Transform* child, float time) {
    const Vec3 anchor = jelly.transform()->InverseTransformPoint(child->position());
    const float len = math::Length(anchor);
    if (len < 1e-5f) return Vec3(0);
    // The mesh is round about its centre: its normal there points outwards.
    const Vec3 normal = anchor / len;
    const Vec3 local = normal * (JellyWobbleWave(anchor, time, jelly.wobbleSpeed) * WobbleAmplitude(jelly));
    return Vec3(jelly.transform()->localToWorldMatrix() * Vec4(local, 0));
}

// A mesh's bounding sphere in its own space, cached by mesh identity.
struct LocalSphere {
    Vec3 center{0};
    float radius = 0;
};
const LocalSphere& SphereOf(const MeshParams& p) {
    static std::unordered_map<uint64_t, LocalSphere> cache;
    const uint64_t key = p.Key();
    auto it = cache.find(key);
    if (it == cache.end()) {
        Vec3 lo, hi;
        MeshLocalBounds(p, lo, hi);
        it = cache.emplace(key, LocalSphere{(lo + hi) * 0.5f, math::Length(hi - lo) * 0.5f}).first;
    }
    return it->second;
}

// The mesh's bounding sphere placed in the world: its radius, or -1 when the
// camera cannot see it.
float VisibleRadius(const Frustum& f, const Mat4& model, const LocalSphere& s, float margin) {
    const float scale =
        std::max({math::Length(Vec3(model[0])), math::Length(Vec3(model[1])), math::Length(Vec3(model[2]))});
    const float radius = s.radius * scale + margin;
    return f.SphereVisible(Vec3(model * Vec4(s.center, 1)), radius) ? radius : -1.f;
}

void AddMeshes(World& world, const Frustum& frustum, float screenHeight, FrameDrawList& out) {
    const Vec3 camPos = out.camera.position, camFwd = out.camera.forward;
    // Pixels across the screen's height per world unit at depth 1.
    const float pixelsAtOne = out.camera.projection[1][1] * screenHeight * 0.5f;
    for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        const Material& m = r->material;
        MeshDraw d;
        d.mesh = r->meshParams();
        d.shader = KindOf(m.shader);
        d.model = r->transform()->localToWorldMatrix();
        const SkinnedMeshRenderer* jelly = JellyAbove(r->transform());
        if (jelly)
            d.model = glm::translate(Mat4(1), SurfaceShift(*jelly, r->transform(), out.time)) * d.model;
        if (d.shader == ShaderKind::Jelly) {
            if (auto* sk = ComponentAs<SkinnedMeshRenderer>(r)) {
                d.wobble = WobbleAmplitude(*sk);
                d.wobbleSpeed = sk->wobbleSpeed;
            }
        }
        // What the camera cannot see is left out; a wobbling surface reaches
        // out by its amplitude.
        const float radius =
            VisibleRadius(frustum, d.model, SphereOf(d.mesh), std::fabs(d.wobble) + (jelly ? 0.1f : 0.f));
        if (radius < 0) continue;
        d.depth = math::Dot(Vec3(d.model[3]) - camPos, camFwd);
        // A jelly keeps every triangle: its wobble shows in the outline.
        if (d.shader != ShaderKind::Jelly && HasCoarseDetail(d.mesh.kind) && d.depth > radius &&
            2 * radius * pixelsAtOne < kCoarseBelowPixels * d.depth)
            d.detail = MeshDetail::Coarse;
        if (d.shader == ShaderKind::Jelly) {
            d.color = m.GetColor(jelly_props::kMain);
            d.shadow = m.GetColor(jelly_props::kShadow);
            d.rim = m.GetColor(jelly_props::kRim);
        } else {
            d.color = m.GetColor("_Color");
        }
        (d.color.a < 0.999f ? out.transparent : out.opaque).push_back(d);
    }
    // Opaque meshes by shader, then by mesh and detail, so that copies of a
    // mesh can be drawn in one call and the shader changes at most twice; the
    // depth test makes the order of opaque meshes invisible.
    std::stable_sort(out.opaque.begin(), out.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.mesh.Key() != b.mesh.Key()) return a.mesh.Key() < b.mesh.Key();
        return a.detail < b.detail;
    });
    std::sort(out.transparent.begin(), out.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
}

void AddShadows(World& world, const Frustum& frustum, FrameDrawList& out) {
    for (BlobShadow* s : world.FindObjectsOfType<BlobShadow>()) {
        if (!s->enabled()) continue;
        BlobShadow::Placement p;
        if (s->Place(p) && frustum.SphereVisible(p.center, p.radius))
            out.shadows.push_back({p.center, p.normal, p.radius, p.alpha});
    }
}

void AddParticles(World& world, const Frustum& frustum, FrameDrawList& out) {
    const Vec3 camPos = out.camera.position, camFwd = out.camera.forward;
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->enabled() || ps->onCanvas || ps->particles().empty()) continue;
        const Mat4 toWorld = ps->worldSpace ? Mat4(1) : ps->transform()->localToWorldMatrix();
        for (const Particle& p : ps->particles()) {
            const Color c = ps->ColorAt(p);
            const float size = ps->SizeAt(p);
            if (c.a <= 0.003f || size <= 0) continue;
            const Vec3 at = Vec3(toWorld * Vec4(p.position, 1));
            if (!frustum.SphereVisible(at, size * 0.5f)) continue;
            out.particles.push_back({at, size, c});
        }
    }
    std::sort(out.particles.begin(), out.particles.end(),
              [&](const BillboardDraw& a, const BillboardDraw& b) {
                  return math::Dot(a.position - camPos, camFwd) > math::Dot(b.position - camPos, camFwd);
              });
}

void AddTrails(World& world, FrameDrawList& out) {
    const Vec3 camPos = out.camera.position;
    for (TrailRenderer* t : world.FindObjectsOfType<TrailRenderer>()) {
        if (!t->enabled()) continue;
        const auto& pts = t->points();
        const size_t n = pts.size();
        if (n < 2) continue;
        // Each point gets a pair of vertices across the ribbon, turned to face the camera.
        auto edge = [&](size_t i, TrailVertex& left, TrailVertex& right) {
            const Vec3 tangent = math::Normalized(pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
            Vec3 side = math::Normalized(math::Cross(tangent, camPos - pts[i]));
            if (math::Length(side) < 0.5f) side = Vec3(1, 0, 0);
            const Vec3 half = side * (t->WidthAt(i) * 0.5f);
            const Color c = t->ColorAt(i);
            left = {pts[i] - half, c, -1};
            right = {pts[i] + half, c, 1};
        };
        TrailVertex l0, r0, l1, r1;
        edge(0, l0, r0);
        for (size_t i = 1; i < n; ++i) {
            edge(i, l1, r1);
            out.trailTriangles.insert(out.trailTriangles.end(), {l0, r0, r1, l0, r1, l1});
            l0 = l1;
            r0 = r1;
        }
    }
}

}  // namespace

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combined (Gribb and Hartmann): left, right, bottom,
    // top, near, far.
    const Vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                         {m[0][1], m[1][1], m[2][1], m[3][1]},
                         {m[0][2], m[1][2], m[2][2], m[3][2]},
                         {m[0][3], m[1][3], m[2][3], m[3][3]}};
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
    for (Vec4& p : planes) {
        const float len = math::Length(Vec3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::SphereVisible(const Vec3& c, float radius) const {
    for (const Vec4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

float JellyWobbleWave(Vec3 p, float time, float speed) {
    const float t = time * speed;
    return std::sin(p.y * 11.f + t) * 0.6f + std::sin(p.x * 9.f - t * 0.83f + 1.3f) * 0.25f +
           std::sin(p.z * 8.f + t * 1.21f + 2.1f) * 0.15f;
}

namespace {
// Turns a direction about +Y by the camera's heading (0 when it looks along +Z).
Vec3 TurnedToCameraHeading(const DrawCamera& camera, Vec3 d) {
    const Vec3 f = camera.forward;
    if (f.x * f.x + f.z * f.z < 1e-8f) return d;
    const float heading = std::atan2(f.x, f.z);
    const float c = std::cos(heading), s = std::sin(heading);
    return Vec3(c * d.x + s * d.z, d.y, -s * d.x + c * d.z);
}
}  // namespace

void BuildDrawList(World& world, Vec2 screenPixels, FrameDrawList& out) {
    out.Clear();
    out.time = static_cast<float>(world.clock().time);
    SetCamera(world, screenPixels, out.camera);

    out.sky = DrawSky{};
    if (SkySettings* sky = SkySettings::Current(world)) {
        out.sky.enabled = true;
        out.sky.top = sky->topColor;
        out.sky.horizon = sky->horizonColor;
        out.sky.bottom = sky->bottomColor;
        out.sky.gradientHeight = sky->gradientHeight;
        out.sky.fogStart = sky->fogStart;
        out.sky.fogEnd = sky->fogEnd;
    } else {
        // No sky: a flat background, and ambient/fog take the camera's colour.
        out.sky.top = out.sky.horizon = out.sky.bottom = out.camera.background;
        out.sky.fogEnd = 0;
    }

    out.light = DrawLight{};
    if (Light* l = Light::Current(world)) {
        out.light.direction = math::Normalized(l->transform()->forward());
        if (l->followCameraHeading)
            out.light.direction = TurnedToCameraHeading(out.camera, out.light.direction);
        out.light.color = l->color;
        out.light.intensity = l->intensity;
        out.light.ambient = l->ambientStrength;
    } else {
        // Above-left-front of whichever way the camera looks.
        out.light.direction = TurnedToCameraHeading(out.camera, math::Normalized(out.light.direction));
    }

    const Frustum frustum(out.camera.viewProjection);
    AddMeshes(world, frustum, screenPixels.y, out);
    AddShadows(world, frustum, out);
    AddParticles(world, frustum, out);
    AddTrails(world, out);
}

}  // namespace platform
