#pragma once
// A material: which shader draws a surface and its named colour properties.
// Each renderer owns its own instance, so scripts can recolour one object
// without touching the others.
//
// Shaders and the properties they read:
//   "lit"    "_Color" (main, default white)
//   "unlit"  "_Color"
//   "jelly"  "Color_27B67732" (main), "Color_B257BABC" (shadow side),
//            "Color_DB20F477" (rim light)
// A property that is not set reads as the shader's default (DefaultColor).
//
// In scene files: {"shader": "jelly", "colors": {"Color_27B67732": "#7CF25B"}}.
// Listed colours are merged into the material's existing ones, so an override
// can change one property and keep the rest.
#include <map>
#include <string>

#include "platform/core/field_types.h"
#include "platform/core/math.h"

namespace platform {

namespace jelly_props {
inline constexpr const char* kMain = "Color_27B67732";
inline constexpr const char* kShadow = "Color_B257BABC";
inline constexpr const char* kRim = "Color_DB20F477";
}  // namespace jelly_props

struct Material {
    std::string shader = "lit";
    std::map<std::string, Color> colors;

    void SetColor(const std::string& name, const Color& c) { colors[name] = c; }
    /// The property's colour, or the shader's default for it when unset.
    Color GetColor(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return colors.count(name) != 0; }
    /// The main colour ("_Color").
    Color color() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }

    /// Whether `name` is a shader this renderer knows.
    static bool IsKnownShader(const std::string& name);
    /// Default colour of a property for a shader (white for unknown ones).
    static Color DefaultColor(const std::string& shader, const std::string& property);
};

template <>
struct CustomCodec<Material> {
    static constexpr bool value = true;
    static const FieldCodec* Get();
};

}  // namespace platform
