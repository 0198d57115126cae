#include "game/progress/chapter.h"

#include <nlohmann/json.hpp>

#include "platform/assets/asset_database.h"

namespace Gloopa {

int AllChapters::GetLevelCount() const {
    int n = 0;
    for (const Chapter& c : chapters) n += c.LevelCount();
    return n;
}

}  // namespace Gloopa

GLOOPA_RECORD_DEF(Gloopa::Chapter) { r.Field("levels", &Gloopa::Chapter::levels); }
GLOOPA_RECORD_DEF(Gloopa::AllChapters) { r.Field("chapters", &Gloopa::AllChapters::chapters); }

namespace {

struct AllChaptersCodec final : platform::FieldCodec {
    const platform::FieldCodec& Inline() const {
        static platform::RecordCodec<Gloopa::AllChapters> c;
        return c;
    }
    platform::Status Read(const platform::Json& j, void* f, platform::LoadContext& ctx,
                          const std::string& where) const override {
        if (!j.is_string()) return Inline().Read(j, f, ctx, where);
        const std::string path = j.get<std::string>();
        platform::Json doc;
        if (auto e = platform::Assets().LoadJson(path, doc); !e.ok()) return e;
        if (auto e = Inline().Read(doc, f, ctx, platform::AssetDisplayName(path) + "#"); !e.ok())
            return platform::Status::Error(platform::AssetDisplayName(path) + ": " + e.message());
        return {};
    }
    void Copy(void* d, const void* s, const platform::CloneContext& ctx) const override {
        Inline().Copy(d, s, ctx);
    }
    void WriteTo(const void* f, platform::Json& out) const override { Inline().WriteTo(f, out); }
    const char* Kind() const override { return "record"; }
};

}  // namespace

const platform::FieldCodec* platform::CustomCodec<Gloopa::AllChapters>::Get() {
    static AllChaptersCodec c;
    return &c;
}
