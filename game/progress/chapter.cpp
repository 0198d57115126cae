/*
 * Counts the levels of the chapter tables and registers their fields and codec for reading from
 * data.
 */
#include "game/progress/chapter.h"

#include "game/level_management/data_asset_codec.h"

namespace Gloopa {

// Empty chapters add nothing: sizes 5, 0 and 7 give 12.
int AllChapters::GetLevelCount() const {
    int n = 0;
    for (const Chapter& c : chapters) n += c.LevelCount();
    return n;
}

}  // namespace Gloopa

GLOOPA_RECORD_DEF(Gloopa::Chapter) {
    r.Field("levels", &Gloopa::Chapter::levels);
    r.Field("name", &Gloopa::Chapter::name);
}
GLOOPA_RECORD_DEF(Gloopa::AllChapters) { r.Field("chapters", &Gloopa::AllChapters::chapters); }

const platform::FieldCodec* platform::CustomCodec<Gloopa::AllChapters>::Get() {
    // Built on the first call and shared by later ones, so the returned pointer stays valid.
    static Gloopa::DataAssetCodec<Gloopa::AllChapters> c;
    return &c;
}
