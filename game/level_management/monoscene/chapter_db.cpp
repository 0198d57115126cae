/*
 * Registers the chapter records' fields under the keys used in their JSON, and supplies the codec
 * through which a ChapterDB value is read either in place or from the asset file it names.
 */
#include "game/level_management/monoscene/chapter_db.h"

#include "game/level_management/data_asset_codec.h"

using Gloopa::MonosceneLevelManagement::Chapter;
using Gloopa::MonosceneLevelManagement::ChapterDB;
using Gloopa::MonosceneLevelManagement::ChapterSlot;

GLOOPA_RECORD_DEF(ChapterSlot) {
    r.Field("levelDesign", &ChapterSlot::levelDesign);
    r.Field("IsShopLevel", &ChapterSlot::IsShopLevel);
    r.Field("BuyableItemName", &ChapterSlot::BuyableItemName);
}
GLOOPA_RECORD_DEF(Chapter) { r.Field("ChapterSlots", &Chapter::ChapterSlots); }
GLOOPA_RECORD_DEF(ChapterDB) {
    r.Field("RandomLevelsPool", &ChapterDB::RandomLevelsPool);
    r.Field("FinalLoopingChapter", &ChapterDB::FinalLoopingChapter);
    r.Field("Chapters", &ChapterDB::Chapters);
}

// The static is built on the first call and lives until exit, so callers share one codec and must
// not delete it.
const platform::FieldCodec* platform::CustomCodec<ChapterDB>::Get() {
    static Gloopa::DataAssetCodec<ChapterDB> c;
    return &c;
}
