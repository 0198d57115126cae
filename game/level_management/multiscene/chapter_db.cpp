/*
 * Registers the fields of the scene-per-level chapter records under their JSON keys, and supplies
 * the codec that takes a ChapterDB value either as an inline object or as an asset path.
 */
#include "game/level_management/multiscene/chapter_db.h"

#include "game/level_management/data_asset_codec.h"

using Gloopa::MultisceneLevelManagement::Chapter;
using Gloopa::MultisceneLevelManagement::ChapterDB;
using Gloopa::MultisceneLevelManagement::ChapterSlot;

GLOOPA_RECORD_DEF(ChapterSlot) {
    r.Field("LevelScene", &ChapterSlot::LevelScene);
    r.Field("IsShopLevel", &ChapterSlot::IsShopLevel);
    r.Field("BuyableItemName", &ChapterSlot::BuyableItemName);
}
GLOOPA_RECORD_DEF(Chapter) { r.Field("ChapterSlots", &Chapter::ChapterSlots); }
GLOOPA_RECORD_DEF(ChapterDB) {
    r.Field("RandomLevelsPool", &ChapterDB::RandomLevelsPool);
    r.Field("FinalLoopingChapter", &ChapterDB::FinalLoopingChapter);
    r.Field("Chapters", &ChapterDB::Chapters);
}

// One codec, built on the first call, serves every caller and stays valid until exit; the pointer
// passes no ownership.
const platform::FieldCodec* platform::CustomCodec<ChapterDB>::Get() {
    static Gloopa::DataAssetCodec<ChapterDB> c;
    return &c;
}
