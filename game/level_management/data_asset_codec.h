#pragma once
// Field codec for a record that a scene file writes either inline (an object)
// or as the path of a data asset under assets/ ("data/chapter_db.json"). Errors
// inside the asset name the asset file and the place inside it.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/asset_database.h"
#include "platform/core/reflect.h"

namespace Gloopa {

template <class T>
struct DataAssetCodec final : platform::FieldCodec {
    const platform::FieldCodec& Inline() const {
        static platform::RecordCodec<T> c;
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

}  // namespace Gloopa
