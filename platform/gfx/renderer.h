#pragma once
// What the renderer draws: a mesh with a material. Materials carry named colour
// properties; each renderer owns its material instance.
#include <map>
#include <string>

#include "platform/core/component.h"

namespace platform {

enum class MeshKind { Sphere, Box, Pyramid, RingTile, Cylinder, Tube, Coin, Spike, Quad };

struct Material {
    std::string shader = "lit";  // "lit", "jelly", "unlit", "sky"
    std::map<std::string, Color> colors;
    void SetColor(const std::string& name, const Color& c) { colors[name] = c; }
    Color GetColor(const std::string& name) const {
        auto it = colors.find(name);
        return it == colors.end() ? Color() : it->second;
    }
    bool HasProperty(const std::string& name) const { return colors.count(name) != 0; }
    /// The main colour ("_Color").
    Color color() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
};

class Renderer : public Component {
public:
    Material material;
    bool castShadows = true;
    /// Per-instance material, as scripts change it.
    Material& GetMaterial() { return material; }
};

class MeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Box;
    /// Ring tiles: inner/outer radius and arc in degrees.
    float innerRadius = 2.f, outerRadius = 4.f, arcDegrees = 30.f;
};

/// The jelly's renderer: a sphere-like mesh the renderer deforms with the
/// object's scale (squash and stretch) and shades with main/shadow/rim colours.
class SkinnedMeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Sphere;
};

}  // namespace platform
