#pragma once
// The chapter database of the scene-per-level chapter flow: chapters of slots
// naming level scenes, the chapter played over and over once every chapter is
// done, and the pool from which that chapter's empty slots draw a scene.
// Authored as a data asset (assets/data/chapter_db.json).
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace Gloopa::MultisceneLevelManagement {

struct ChapterSlot {
    /// Level scene of the slot; empty: drawn from the random levels pool.
    std::string LevelScene;
    /// Shop data carried by the slot; nothing reads it yet.
    bool IsShopLevel = false;
    std::string BuyableItemName;
};

struct Chapter {
    std::vector<ChapterSlot> ChapterSlots;
    int SlotCount() const { return static_cast<int>(ChapterSlots.size()); }
};

struct ChapterDB {
    std::vector<std::string> RandomLevelsPool;
    Chapter FinalLoopingChapter;
    std::vector<Chapter> Chapters;
    int ChapterCount() const { return static_cast<int>(Chapters.size()); }
};

}  // namespace Gloopa::MultisceneLevelManagement

GLOOPA_RECORD_DECL(Gloopa::MultisceneLevelManagement::ChapterSlot)
GLOOPA_RECORD_DECL(Gloopa::MultisceneLevelManagement::Chapter)
GLOOPA_RECORD_DECL(Gloopa::MultisceneLevelManagement::ChapterDB)

/// Written inline or as the path of a data asset under assets/.
template <>
struct platform::CustomCodec<Gloopa::MultisceneLevelManagement::ChapterDB> {
    static constexpr bool value = true;
    static const platform::FieldCodec* Get();
};
