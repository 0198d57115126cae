#pragma once
// The authored chapter tables: chapters of level templates in play order.
// A level index is the 0-based position of a level in the concatenation of all
// chapters' lists.
#include <string>
#include <vector>

#include "platform/core/field_types.h"

namespace Gloopa {

/// One chapter: its level templates (template names under assets/templates/)
/// in play order.
struct Chapter {
    std::vector<std::string> levels;
    /// The name the chapter map shows ("Meadow"); may be empty.
    std::string name;
    int LevelCount() const { return static_cast<int>(levels.size()); }
};

/// Every chapter in play order. Authored as a data asset (assets/data/).
struct AllChapters {
    std::vector<Chapter> chapters;
    int ChapterCount() const { return static_cast<int>(chapters.size()); }
    /// Sum of LevelCount over all chapters.
    int GetLevelCount() const;
};

}  // namespace Gloopa

GLOOPA_RECORD_DECL(Gloopa::Chapter)
GLOOPA_RECORD_DECL(Gloopa::AllChapters)

/// Scene files write the chapter tables inline as an object, or as the path of
/// a data asset under assets/ ("data/chapters.json").
template <>
struct platform::CustomCodec<Gloopa::AllChapters> {
    static constexpr bool value = true;
    static const platform::FieldCodec* Get();
};
