/*
 * Turns each renderer's fields into MeshParams, the description a mesh is built and cached from,
 * and derives boxes from it. GetWorldBounds asks the virtual meshParams, gets the local box from
 * MeshLocalBounds and carries it into world space. Apart from that path,
 * SkinnedMeshRenderer::LateUpdate compares the scale with the previous frame's to keep a decaying
 * shake value.
 */
#include "platform/gfx/renderer.h"

#include <limits>
#include <unordered_map>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

MeshParams MeshRenderer::meshParams() const {
    MeshParams p;
    p.kind = mesh;
    p.innerRadius = innerRadius;
    p.outerRadius = outerRadius;
    p.arcDegrees = arcDegrees;
    p.thickness = thickness;
    p.customKey = customMesh;
    return p;
}

MeshParams SkinnedMeshRenderer::meshParams() const {
    MeshParams p;
    p.kind = mesh;
    return p;
}

void SkinnedMeshRenderer::LateUpdate() {
    const Vec3 s = transform()->lossyScale();
    const float dt = Time::deltaTime();
    // A zero lastScale_ stands for "no earlier frame", so the first update only records the scale;
    // a zero dt would divide by zero.
    if (dt > 0 && lastScale_ != Vec3(0)) {
        // Fast scale changes (a squash on landing) set the jelly shaking; it then settles.
        const float rate = math::Length(s - lastScale_) / dt;
        // A new shake replaces the decayed old one only when it is larger. A scale changing by 2
        // units per second gives 0.4; 5 or more reaches the cap of 1.
        jiggle_ = std::max(jiggle_ * std::exp(-5.f * dt), std::min(rate * 0.2f, 1.f));
    }
    lastScale_ = s;
}

void MeshLocalBounds(const MeshParams& p, Vec3& outMin, Vec3& outMax) {
    static std::unordered_map<uint64_t, std::pair<Vec3, Vec3>> cache;
    auto it = cache.find(p.Key());
    if (it == cache.end()) {
        // The mesh is built only to read its box, once per key. Entries are never dropped, so a
        // key must keep meaning the same shape.
        const MeshData m = BuildMesh(p);
        it = cache.emplace(p.Key(), std::make_pair(m.boundsMin, m.boundsMax)).first;
    }
    outMin = it->second.first;
    outMax = it->second.second;
}

void Renderer::GetWorldBounds(Vec3& outMin, Vec3& outMax) const {
    Vec3 lo, hi;
    MeshLocalBounds(meshParams(), lo, hi);
    const Mat4 m = transform()->localToWorldMatrix();
    // Starts inside out, so the first corner replaces both ends.
    outMin = Vec3(std::numeric_limits<float>::max());
    outMax = Vec3(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick low or high per axis: i = 5 takes hi.x, lo.y, hi.z. All eight corners
        // are needed because rotation can make any of them the extreme one.
        const Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 w = Vec3(m * Vec4(c, 1));
        outMin = glm::min(outMin, w);
        outMax = glm::max(outMax, w);
    }
}

GLOOPA_COMPONENT(Renderer, "Renderer") {
    t.Field("material", &Renderer::material);
    t.Field("castShadows", &Renderer::castShadows);
}

GLOOPA_COMPONENT(MeshRenderer, "MeshRenderer") {
    t.Base("Renderer");
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("innerRadius", &MeshRenderer::innerRadius);
    t.Field("outerRadius", &MeshRenderer::outerRadius);
    t.Field("arcDegrees", &MeshRenderer::arcDegrees);
    t.Field("thickness", &MeshRenderer::thickness);
}

GLOOPA_COMPONENT(SkinnedMeshRenderer, "SkinnedMeshRenderer") {
    t.Base("Renderer");
    t.Field("mesh", &SkinnedMeshRenderer::mesh);
    t.Field("wobbleAmount", &SkinnedMeshRenderer::wobbleAmount);
    t.Field("wobbleSpeed", &SkinnedMeshRenderer::wobbleSpeed);
}

}  // namespace platform
