#pragma once
// What the renderer draws: a mesh with a material. Each renderer owns its own
// material instance, so recolouring one object leaves the others alone.
#include <string>

#include "platform/core/component.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"

namespace platform {

class Renderer : public Component {
  public:
    Material material;
    bool castShadows = true;
    /// Per-instance material, as scripts change it.
    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const { return material; }

    /// The mesh this renderer draws (kind and ring-tile shape).
    virtual MeshParams meshParams() const = 0;
    /// World-space axis-aligned box around the drawn mesh.
    void GetWorldBounds(Vec3& outMin, Vec3& outMax) const;
};

class MeshRenderer : public Renderer {
  public:
    MeshKind mesh = MeshKind::Box;
    /// Ring tiles: inner/outer radius, arc in degrees and thickness (top at y = 0).
    float innerRadius = 2.f, outerRadius = 4.f, arcDegrees = 30.f, thickness = 0.5f;
    /// Custom meshes: the key from RegisterCustomMesh (set by code, not by scene files).
    uint64_t customMesh = 0;

    MeshParams meshParams() const override;
};

/// The jelly's renderer: a sphere-like mesh the jelly shader deforms with the
/// object's scale (the animator squashes and stretches the visual; the shader
/// adds a wobble that grows with how far the scale is from round) and shades
/// with main, shadow and rim colours.
class SkinnedMeshRenderer final : public Renderer {
  public:
    SkinnedMeshRenderer() { material.shader = "jelly"; }
    MeshKind mesh = MeshKind::Sphere;
    /// Wobble displacement per unit of squash, in object units.
    float wobbleAmount = 0.08f;
    /// Wobble waves per second.
    float wobbleSpeed = 9.f;

    MeshParams meshParams() const override;

    /// 0..1 jiggle left over from recent changes of scale; decays over ~0.5 s.
    float jiggle() const { return jiggle_; }
    void LateUpdate() override;

  private:
    Vec3 lastScale_{0};
    float jiggle_ = 0;
};

/// Local-space bounds of a mesh (cached per shape).
void MeshLocalBounds(const MeshParams& p, Vec3& outMin, Vec3& outMax);

}  // namespace platform
