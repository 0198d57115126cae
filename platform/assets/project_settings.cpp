/*
 * Turns the settings document into checked lists and answers layer collision questions from them.
 * LoadFile reads the file and hands it to FromJson, which fills the layer table before the ignore
 * pairs because pairs are looked up by layer name. The pairs end up normalised and sorted, which
 * LayersCollide relies on, and CollisionMask through it. Apply has to run before scenes that use
 * custom tags or layer names are parsed, since the scene parser checks both against Layers.
 */
#include "platform/assets/project_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/json_file.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"

namespace platform {

namespace {

// Replaces `out` with the names in the array. With allowEmpty, blank entries are kept because each
// one holds a layer index, and they are exempt from the duplicate check.
Status ReadNames(const Json& j, const std::string& where, std::vector<std::string>& out, bool allowEmpty) {
    if (!j.is_array()) return Status::Error(where + ": expected an array of names");
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) return Status::Error(where + "/" + std::to_string(i) + ": expected a string");
        std::string s = j[i].get<std::string>();
        if (s.empty() && !allowEmpty) return Status::Error(where + "/" + std::to_string(i) + ": empty name");
        if (!s.empty() && std::find(out.begin(), out.end(), s) != out.end())
            return Status::Error(where + "/" + std::to_string(i) + ": '" + s + "' is listed twice");
        out.push_back(std::move(s));
    }
    return {};
}

}  // namespace

Status ProjectSettings::FromJson(const Json& j, const std::string& file, ProjectSettings& out) {
    // Starting from defaults means that keys the document leaves out do not keep values from an
    // earlier load.
    out = ProjectSettings{};
    const std::string at = file + "#";
    if (!j.is_object()) return Status::Error(at + ": expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "buildList" && k != "tags" && k != "layers" && k != "layerCollisionIgnore")
            return Status::Error(at + "/" + PointerToken(k) + ": unknown key '" + k + "'");
    }
    if (j.contains("buildList"))
        if (auto e = ReadNames(j["buildList"], at + "/buildList", out.buildList, false); !e.ok()) return e;
    if (j.contains("tags"))
        if (auto e = ReadNames(j["tags"], at + "/tags", out.tags, false); !e.ok()) return e;

    // Stands when the key is absent. A "layers" array replaces it whole, so that array has to list
    // "Default" itself.
    std::vector<std::string> layers = {"Default"};
    if (j.contains("layers"))
        if (auto e = ReadNames(j["layers"], at + "/layers", layers, true); !e.ok()) return e;
    if (layers.size() > 32)
        return Status::Error(at + "/layers: at most 32 layers (got " + std::to_string(layers.size()) + ")");
    if (layers.empty() || layers[0] != "Default")
        return Status::Error(at + "/layers/0: layer 0 must be \"Default\"");
    // The size check above keeps i inside the 32 slots; slots after the last listed name stay
    // empty.
    for (size_t i = 0; i < layers.size(); ++i) out.layers[i] = layers[i];

    if (j.contains("layerCollisionIgnore")) {
        const Json& m = j["layerCollisionIgnore"];
        const std::string mw = at + "/layerCollisionIgnore";
        if (!m.is_array()) return Status::Error(mw + ": expected an array of [layer, layer] pairs");
        for (size_t i = 0; i < m.size(); ++i) {
            const std::string w = mw + "/" + std::to_string(i);
            if (!m[i].is_array() || m[i].size() != 2 || !m[i][0].is_string() || !m[i][1].is_string())
                return Status::Error(w + ": expected a pair of layer names");
            std::vector<int> sides[2];
            for (int s = 0; s < 2; ++s) {
                const std::string name = m[i][static_cast<size_t>(s)].get<std::string>();
                if (name == "*") {
                    // Unnamed slots are left out of "*", and no pair can name them, so they go on
                    // colliding with every layer.
                    for (int l = 0; l < 32; ++l)
                        if (!out.layers[static_cast<size_t>(l)].empty()) sides[s].push_back(l);
                    continue;
                }
                auto f = std::find(out.layers.begin(), out.layers.end(), name);
                // Unused slots hold empty strings, so an empty name would otherwise match the
                // first of them.
                if (name.empty() || f == out.layers.end())
                    return Status::Error(w + "/" + std::to_string(s) + ": unknown layer '" + name + "'");
                sides[s].push_back(static_cast<int>(f - out.layers.begin()));
            }
            // With Default at 0, UI at 5 and NoCollision at 8 as the named layers, ["NoCollision",
            // "*"] gives (0, 8), (5, 8) and (8, 8). The smaller index goes first so that a pair
            // has only one form.
            for (int a : sides[0])
                for (int b : sides[1]) out.ignoredLayerPairs.emplace_back(std::min(a, b), std::max(a, b));
        }
        // Overlapping entries can yield the same pair twice. std::unique drops only neighbours, so
        // the sort must come first; the binary search in LayersCollide needs the order too.
        std::sort(out.ignoredLayerPairs.begin(), out.ignoredLayerPairs.end());
        out.ignoredLayerPairs.erase(std::unique(out.ignoredLayerPairs.begin(), out.ignoredLayerPairs.end()),
                                    out.ignoredLayerPairs.end());
    }
    return {};
}

Status ProjectSettings::LoadFile(const std::string& fullPath, const std::string& displayName,
                                 ProjectSettings& out) {
    Json j;
    if (auto e = ReadJsonFile(fullPath, displayName, j); !e.ok()) return e;
    return FromJson(j, displayName, out);
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    // An index outside 0 to 31 collides with nothing, so CollisionMask gives 0 for it.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    const std::pair<int, int> p(std::min(a, b), std::max(a, b));
    return !std::binary_search(ignoredLayerPairs.begin(), ignoredLayerPairs.end(), p);
}

uint32_t ProjectSettings::CollisionMask(int layer) const {
    // If only (0, 8), (5, 8) and (8, 8) are ignored, layer 5 gets 0xFFFFFEFF, with just bit 8
    // clear. The unsigned 1u keeps the shift by 31 well defined.
    uint32_t mask = 0;
    for (int i = 0; i < 32; ++i)
        if (LayersCollide(layer, i)) mask |= 1u << i;
    return mask;
}

void ProjectSettings::Apply(World& world) const {
    world.SetBuildList(buildList);
    // All 32 slots are handed over, empty ones included, so that a name's position stays its layer
    // index.
    Layers::SetNames(std::vector<std::string>(layers.begin(), layers.end()));
    Layers::SetTags(tags);
}

}  // namespace platform
