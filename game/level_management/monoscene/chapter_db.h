#pragma once
// The chapter database of the single-scene chapter flow: like the
// scene-per-level one, but each slot carries the level's design, from which the
// one level scene builds the level. Authored as a data asset
// (assets/data/chapter_db_mono.json).
#include <string>
#include <vector>

#include "game/progress/level_data.h"
#include "platform/core/reflect.h"

namespace Gloopa::MonosceneLevelManagement {

struct ChapterSlot {
    LevelDesign levelDesign;
    /// Shop data carried by the slot; nothing reads it yet.
    bool IsShopLevel = false;
    std::string BuyableItemName;
};

struct Chapter {
    std::vector<ChapterSlot> ChapterSlots;
    int SlotCount() const { return static_cast<int>(ChapterSlots.size()); }
};

struct ChapterDB {
    /// Authored; the looping chapter is played in slot order, so nothing draws from it.
    std::vector<LevelDesign> RandomLevelsPool;
    Chapter FinalLoopingChapter;
    std::vector<Chapter> Chapters;
    int ChapterCount() const { return static_cast<int>(Chapters.size()); }
};

}  // namespace Gloopa::MonosceneLevelManagement

GLOOPA_RECORD_DECL(Gloopa::MonosceneLevelManagement::ChapterSlot)
GLOOPA_RECORD_DECL(Gloopa::MonosceneLevelManagement::Chapter)
GLOOPA_RECORD_DECL(Gloopa::MonosceneLevelManagement::ChapterDB)

/// Written inline or as the path of a data asset under assets/.
template <>
struct platform::CustomCodec<Gloopa::MonosceneLevelManagement::ChapterDB> {
    static constexpr bool value = true;
    static const platform::FieldCodec* Get();
};
