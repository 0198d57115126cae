#pragma once
// Small data assets that travel with a level. No behaviour applies the
// material presets; the chapter-database flows read LevelDesign.
#include <string>
#include <vector>

#include "platform/core/field_types.h"
#include "platform/core/math.h"

namespace Gloopa {

/// One material replacement: a material name and its colour.
struct MaterialPreset {
    std::string material;
    platform::Color color{1, 1, 1, 1};
};

struct LevelMaterialsPreset {
    std::vector<MaterialPreset> materialReplacements;
};

/// A level's design values for the chapter-database flows. The single-scene
/// flow builds its level from `levelTemplate` (a tower template under
/// assets/templates/); `name` is how logs call the design.
struct LevelDesign {
    int EnemyQuantity = 0;
    float LevelDuration = 3600.f;
    std::string name;
    std::string levelTemplate;
    /// Where the design was read, for messages: "<file>#" for a data asset,
    /// "<file>#<pointer>" for a design written inline. Not a field of the file.
    std::string source;
};

}  // namespace Gloopa

GLOOPA_RECORD_DECL(Gloopa::MaterialPreset)
GLOOPA_RECORD_DECL(Gloopa::LevelMaterialsPreset)
GLOOPA_RECORD_DECL(Gloopa::LevelDesign)

/// Written inline or as the path of a data asset under assets/.
template <>
struct platform::CustomCodec<Gloopa::LevelDesign> {
    static constexpr bool value = true;
    static const platform::FieldCodec* Get();
};
