#pragma once
// Field codec for a record that a scene file writes either inline (an object)
// or as the path of a data asset under assets/ ("data/chapter_db.json"). Errors
// inside the asset name the asset file and the place inside it.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/asset_database.h"
#include "platform/core/reflect.h"

namespace Gloopa {

/// A record with a `source` member learns where it was read (see LevelDesign).
template <class T>
concept KnowsItsSource = requires(T t) {
    t.source = std::string();
};

template <class T>
struct DataAssetCodec final : platform::FieldCodec {
    const platform::FieldCodec& Inline() const {
        static platform::RecordCodec<T> c;
        return c;
    }
    platform::Status Read(const platform::Json& j, void* f, platform::LoadContext& ctx,
                          const std::string& where) const override {
        if (!j.is_string()) {
            if constexpr (KnowsItsSource<T>) static_cast<T*>(f)->source = where;
            return Inline().Read(j, f, ctx, where);
        }
        const std::string path = j.get<std::string>();
        platform::Json doc;
        if (auto e = platform::Assets().LoadJson(path, doc); !e.ok()) return e;
        const std::string file = platform::AssetDisplayName(path);
        if constexpr (KnowsItsSource<T>) static_cast<T*>(f)->source = file + "#";
        if (auto e = Inline().Read(doc, f, ctx, file + "#"); !e.ok())
            return platform::Status::Error(file + ": " + e.message());
        return {};
    }
    void Copy(void* d, const void* s, const platform::CloneContext& ctx) const override {
        Inline().Copy(d, s, ctx);
        if constexpr (KnowsItsSource<T>) static_cast<T*>(d)->source = static_cast<const T*>(s)->source;
    }
    void WriteTo(const void* f, platform::Json& out) const override { Inline().WriteTo(f, out); }
    const char* Kind() const override { return "record"; }
};

}  // namespace Gloopa
