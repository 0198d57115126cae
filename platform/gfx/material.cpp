/*
 * Looks up surface colours with per-shader fallbacks and converts materials to and from JSON. A
 * lookup tries the material's own map first and then DefaultColor, so unset properties never need
 * storing. Reading merges into the existing material, while writing emits the shader and the
 * colours that were set.
 */
#include "platform/gfx/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/reflect.h"

namespace platform {

Color Material::GetColor(const std::string& name) const {
    // Uses find, not operator[], so asking for an unset colour does not add it and HasProperty
    // stays false.
    auto it = colors.find(name);
    return it == colors.end() ? DefaultColor(shader, name) : it->second;
}

bool Material::IsKnownShader(const std::string& name) {
    return name == "lit" || name == "unlit" || name == "jelly";
}

Color Material::DefaultColor(const std::string& shader, const std::string& property) {
    if (shader == "jelly") {
        // A fresh lime jelly, so an unpainted ball still looks like the game's.
        if (property == jelly_props::kMain) return {0.49f, 0.95f, 0.36f, 1};
        if (property == jelly_props::kShadow) return {0.12f, 0.62f, 0.35f, 1};
        if (property == jelly_props::kRim) return {0.85f, 1.f, 0.75f, 1};
    }
    // Jelly has no entry for "_Color", so color() on a jelly without that property set gives
    // white, not the lime main colour.
    return {1, 1, 1, 1};
}

namespace {

struct MaterialCodec final : FieldCodec {
    Status Read(const Json& j, void* f, LoadContext&, const std::string&) const override {
        if (!j.is_object()) return Status::Error("expected an object {\"shader\": ..., \"colors\": {...}}");
        Material& m = *static_cast<Material*>(f);
        // Check everything before writing, so a bad entry leaves the material as it was.
        Material next = m;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "shader") {
                if (!it.value().is_string()) return Status::Error("field 'shader': expected a string");
                const std::string s = it.value().get<std::string>();
                // Adding a shader means extending IsKnownShader and the list in this message
                // together.
                if (!Material::IsKnownShader(s))
                    return Status::Error("field 'shader': unknown shader '" + s +
                                         "' (one of: lit, unlit, jelly)");
                next.shader = s;
            } else if (it.key() == "colors") {
                if (!it.value().is_object())
                    return Status::Error("field 'colors': expected an object of name: colour");
                for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                    Color col;
                    if (auto e = ReadScalar(c.value(), col); !e.ok())
                        return Status::Error("colour '" + c.key() + "': " + e.message());
                    next.colors[c.key()] = col;
                }
            } else {
                return Status::Error("unknown field '" + it.key() + "'");
            }
        }
        // Reached only once every key has passed; each error above returns with m untouched.
        m = std::move(next);
        return {};
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<Material*>(d) = *static_cast<const Material*>(s);
    }
    void WriteTo(const void* f, Json& out) const override {
        const Material& m = *static_cast<const Material*>(f);
        Json colors = Json::object();
        // Only colours set explicitly are written, so defaults stay unset after a round trip.
        for (const auto& [k, v] : m.colors) WriteScalar(colors[k], v);
        out = Json{{"shader", m.shader}, {"colors", colors}};
    }
    const char* Kind() const override { return "material"; }
};

}  // namespace

const FieldCodec* CustomCodec<Material>::Get() {
    // The codec holds no state, so one shared instance serves all materials.
    static MaterialCodec c;
    return &c;
}

}  // namespace platform
