/*
 * Turns the parsed shop JSON into a list of skins, checking each entry strictly and dropping the
 * ones that fail. FromJson walks the array and hands each entry to ReadSkin, which passes the
 * nested objects on to smaller readers; the first reader to fail fills a Problem and stops that
 * entry. FromJson joins the Problem's path to the entry's index to make one message. Shipped loads
 * the file, logs the messages and keeps the result with the current world, so later calls return
 * the same catalogue.
 */
#include "game/shop/skin_catalog.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/assets/asset_database.h"
#include "platform/assets/json_file.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::Shop {

namespace {

using platform::Json;

// The highest price a skin may ask: far above any balance a player can reach,
// low enough that no sum of prices overflows.
constexpr int kMaxPrice = 1000000;

/// The first problem found in one entry: the JSON pointer below the entry and
/// what is wrong there.
struct Problem {
    // Empty when the entry as a whole is wrong; otherwise it starts with a slash, as in
    // "/trail/width", so it can be appended straight to the entry's own pointer.
    std::string where;
    std::string what;
};

// The comma has to stay out of this set: SkinShop stores the owned ids as one comma-separated
// string and splits it on commas, so an id holding one would come back as two.
bool IsIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

// The position of the matching name is cast to the enum, so the GLOOPA_ENUM names must stand in
// the same order as the enumerators: "tall" is at index 2 and becomes EyeStyle::Tall. The match is
// exact, including case, and `out` keeps its value on failure.
template <class E>
bool ReadEnum(const Json& j, E& out) {
    if (!j.is_string()) return false;
    const auto names = EnumNames(platform::EnumNamesTag<E>{});
    for (size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// Builds the quoted list for error messages from the same names ReadEnum accepts, so a new
// enumerator shows up in both.
template <class E>
std::string EnumList() {
    std::string s;
    for (const char* n : EnumNames(platform::EnumNamesTag<E>{}))
        s += (s.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    return s;
}

/// Checks that `obj` only holds the keys in `allowed`; names the first other one.
bool OnlyKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& at,
              Problem& p) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) {
            p = {at + "/" + platform::PointerToken(it.key()),
                 "unknown key (expected one of the documented keys)"};
            return false;
        }
    }
    return true;
}

// An absent key counts as success and leaves `out` at the default the caller's struct already
// holds. Keys that must be present are checked by the caller first.
bool ReadColor(const Json& obj, const char* key, platform::Color& out, const std::string& at, Problem& p) {
    if (!obj.contains(key)) return true;
    if (platform::ReadScalar(obj.at(key), out).ok()) return true;
    p = {at + "/" + key, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]"};
    return false;
}

// A missing optional set leaves `out` alone, so a skin without "dead" keeps the greys from Skin. A
// set that is present must name all three colours, because a partial one would mix the skin's
// colours with defaults meant for another look.
bool ReadJellyColors(const Json& entry, const char* key, JellyColors& out, bool required, Problem& p) {
    const std::string at = std::string("/") + key;
    if (!entry.contains(key)) {
        if (required) p = {at, "missing: the jelly colours {\"main\", \"shadow\", \"rim\"}"};
        return !required;
    }
    const Json& c = entry.at(key);
    if (!c.is_object()) {
        p = {at, "expected an object {\"main\", \"shadow\", \"rim\"}"};
        return false;
    }
    if (!OnlyKeys(c, {"main", "shadow", "rim"}, at, p)) return false;
    for (const char* k : {"main", "shadow", "rim"})
        if (!c.contains(k)) {
            p = {at + "/" + k, "missing colour"};
            return false;
        }
    return ReadColor(c, "main", out.main, at, p) && ReadColor(c, "shadow", out.shadow, at, p) &&
           ReadColor(c, "rim", out.rim, at, p);
}

bool ReadFace(const Json& entry, SkinFace& out, Problem& p) {
    if (!entry.contains("face")) return true;
    const Json& f = entry.at("face");
    if (!f.is_object()) {
        p = {"/face", "expected an object"};
        return false;
    }
    if (!OnlyKeys(f, {"eyes", "eyeColor", "pupilColor", "mouth", "mouthColor"}, "/face", p)) return false;
    if (f.contains("eyes") && !ReadEnum(f.at("eyes"), out.eyes)) {
        p = {"/face/eyes", "expected one of " + EnumList<EyeStyle>()};
        return false;
    }
    if (f.contains("mouth") && !ReadEnum(f.at("mouth"), out.mouth)) {
        p = {"/face/mouth", "expected one of " + EnumList<MouthStyle>()};
        return false;
    }
    return ReadColor(f, "eyeColor", out.eyeColor, "/face", p) &&
           ReadColor(f, "pupilColor", out.pupilColor, "/face", p) &&
           ReadColor(f, "mouthColor", out.mouthColor, "/face", p);
}

bool ReadTrail(const Json& entry, SkinTrail& out, Problem& p) {
    if (!entry.contains("trail")) return true;
    const Json& t = entry.at("trail");
    if (!t.is_object()) {
        p = {"/trail", "expected an object {\"color\", \"width\"}"};
        return false;
    }
    if (!OnlyKeys(t, {"color", "width"}, "/trail", p)) return false;
    if (!ReadColor(t, "color", out.color, "/trail", p)) return false;
    if (t.contains("width")) {
        const Json& w = t.at("width");
        // Whole numbers pass too, and both ends are allowed: 0.05 and 2 are accepted, 2.1 is
        // refused. The type test comes first because get throws on a value that is not a number.
        if (!w.is_number() || w.get<double>() < 0.05 || w.get<double>() > 2.0) {
            p = {"/trail/width", "expected a number from 0.05 to 2"};
            return false;
        }
        out.width = w.get<float>();
    }
    return true;
}

// Checks run from the cheapest to the nested ones and stop at the first failure, so `p` describes
// one problem even if the entry has several. `out` may be half filled on failure and must then be
// dropped, as FromJson does.
bool ReadSkin(const Json& entry, Skin& out, Problem& p) {
    if (!entry.is_object()) {
        p = {"", "expected an object with \"id\", \"name\", \"price\" and \"colors\""};
        return false;
    }
    if (!OnlyKeys(entry, {"id", "name", "price", "colors", "dead", "face", "trail"}, "", p)) return false;
    if (!entry.contains("id") || !entry.at("id").is_string()) {
        p = {"/id", "expected the skin's id, a text of a-z, 0-9, '_' and '-'"};
        return false;
    }
    out.id = entry.at("id").get<std::string>();
    bool idOk = !out.id.empty() && out.id.size() <= 40;
    for (char c : out.id) idOk = idOk && IsIdChar(c);
    if (!idOk) {
        p = {"/id", "expected 1 to 40 characters of a-z, 0-9, '_' and '-'"};
        return false;
    }
    if (!entry.contains("name") || !entry.at("name").is_string() ||
        entry.at("name").get<std::string>().empty()) {
        p = {"/name", "expected the name shown in the shop"};
        return false;
    }
    out.name = entry.at("name").get<std::string>();
    const Json* price = entry.contains("price") ? &entry.at("price") : nullptr;
    // The value is read as long long and checked before it is narrowed, so 3000000000 is refused
    // instead of being cut down to some other int. A price written as 50.0 is a floating-point
    // number in JSON and is refused as well.
    if (!price || !price->is_number_integer() || price->get<long long>() < 0 ||
        price->get<long long>() > kMaxPrice) {
        p = {"/price", "expected a whole number of coins from 0 to " + std::to_string(kMaxPrice)};
        return false;
    }
    out.price = static_cast<int>(price->get<long long>());
    return ReadJellyColors(entry, "colors", out.colors, true, p) &&
           ReadJellyColors(entry, "dead", out.dead, false, p) && ReadFace(entry, out.face, p) &&
           ReadTrail(entry, out.trail, p);
}

/// The catalogue a world has read, kept with the world's services.
struct ShippedCatalog {
    SkinCatalog catalog;
};

}  // namespace

SkinCatalog SkinCatalog::FromJson(const Json& doc, const std::string& displayName,
                                  std::vector<std::string>& errors) {
    // Starts out holding the built-in classic skin, which is what the caller gets if the list is
    // missing or no entry survives. That keeps skins_ non-empty, which Default() relies on when it
    // calls front().
    SkinCatalog out;
    if (!doc.is_object() || !doc.contains("skins") || !doc.at("skins").is_array()) {
        errors.push_back(displayName + "#/skins: expected a list of skins");
        return out;
    }
    std::vector<Skin> skins;
    std::set<std::string> ids;
    const Json& list = doc.at("skins");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/skins/" + std::to_string(i);
        Skin s;
        Problem p;
        if (!ReadSkin(list[i], s, p)) {
            // For a bad trail width in the fourth entry this gives the display name followed by
            // "#/skins/3/trail/width: " and the reason. The index counts all entries in the file,
            // including those already dropped.
            errors.push_back(displayName + "#" + at + p.where + ": " + p.what);
            continue;
        }
        if (!ids.insert(s.id).second) {
            errors.push_back(displayName + "#" + at + "/id: the id '" + s.id +
                             "' is already used by another skin");
            continue;
        }
        // Tests the list of accepted skins, not the index, so the rule moves on when earlier
        // entries are dropped. With prices 50, 0, 80 the first entry is refused and the other two
        // are kept, with the free one as Default(). SkinShop::Equipped falls back to Default()
        // without an ownership check, so it has to be free.
        if (skins.empty() && s.price != 0) {
            errors.push_back(
                displayName + "#" + at +
                "/price: the first skin is the one every player starts with and must be free (0)");
            continue;
        }
        skins.push_back(std::move(s));
    }
    if (!skins.empty()) out.skins_ = std::move(skins);
    return out;
}

// A failed load is cached too, holding the classic skin alone, so its error is logged once per
// world and not on every lookup.
const SkinCatalog& SkinCatalog::Shipped() {
    platform::World* w = platform::World::Current();
    if (w)
        if (auto* cached = w->services().Find<ShippedCatalog>()) return cached->catalog;
    auto loaded = std::make_unique<ShippedCatalog>();
    Json doc;
    const std::string display = platform::AssetDisplayName(kPath);
    std::vector<std::string> errors;
    if (platform::Status st = platform::Assets().LoadJson(kPath, doc); !st.ok())
        errors.push_back(st.message());
    else
        loaded->catalog = FromJson(doc, display, errors);
    for (const std::string& e : errors) platform::Log::Error(e);
    // With no current world there are no services to hold the result, so each such call reads the
    // file again and overwrites the one static copy.
    if (!w) {
        static SkinCatalog fallback;
        fallback = loaded->catalog;
        return fallback;
    }
    return w->services().Install(std::move(loaded)).catalog;
}

// Linear search with an exact match. The pointer leads into this catalogue's own list, so it must
// not outlive the catalogue; null is the normal answer for a stored id that is no longer sold.
const Skin* SkinCatalog::Find(const std::string& id) const {
    for (const Skin& s : skins_)
        if (s.id == id) return &s;
    return nullptr;
}

}  // namespace Gloopa::Shop
