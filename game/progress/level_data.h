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

/// A level's design values for the chapter-database flows.
struct LevelDesign {
    int EnemyQuantity = 0;
    float LevelDuration = 3600.f;
};

}  // namespace Gloopa

GLOOPA_RECORD_DECL(Gloopa::MaterialPreset)
GLOOPA_RECORD_DECL(Gloopa::LevelMaterialsPreset)
GLOOPA_RECORD_DECL(Gloopa::LevelDesign)
