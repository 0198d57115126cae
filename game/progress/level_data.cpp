/*
 * Registers the level data records with the reflection layer, tying field names to struct members,
 * and supplies the codec that LevelDesign uses in place of a plain record. Changing a quoted name
 * changes the key that data files must use.
 */
#include "game/progress/level_data.h"

#include "game/level_management/data_asset_codec.h"
#include "platform/core/reflect.h"

GLOOPA_RECORD_DEF(Gloopa::MaterialPreset) {
    r.Field("material", &Gloopa::MaterialPreset::material);
    r.Field("color", &Gloopa::MaterialPreset::color);
}
GLOOPA_RECORD_DEF(Gloopa::LevelMaterialsPreset) {
    r.Field("materialReplacements", &Gloopa::LevelMaterialsPreset::materialReplacements);
}
GLOOPA_RECORD_DEF(Gloopa::LevelDesign) {
    r.Field("EnemyQuantity", &Gloopa::LevelDesign::EnemyQuantity);
    r.Field("LevelDuration", &Gloopa::LevelDesign::LevelDuration);
    r.Field("name", &Gloopa::LevelDesign::name);
    r.Field("levelTemplate", &Gloopa::LevelDesign::levelTemplate);
}

const platform::FieldCodec* platform::CustomCodec<Gloopa::LevelDesign>::Get() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static Gloopa::DataAssetCodec<Gloopa::LevelDesign> c;
    return &c;
}
