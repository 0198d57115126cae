/*
 * Tests dictionaries that can be component fields: their plain operations, how they are read from
 * JSON, and how they follow a clone. The file tests go through the registered field information,
 * as a scene load does. The codec first reads the values and notes object references as paths, and
 * a second pass resolves those paths against the holder's object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "maker/serializable_dictionaries.h"
#include "platform/core/world.h"

using namespace platform;
using namespace MorvoResources::MorvoUtils;

namespace dictionary_test {

/// A component holding one of each named dictionary.
struct Holder : Component {
    StringSceneObjectDictionary objects;
    StringActionDictionary actions;
    StringFloatDictionary speeds;
    StringImageDictionary icons;
    IntSceneObjectDictionary byLevel;
    int calls = 0;
    void Poke() { ++calls; }
};

// JSON and lookups go by these registered names: the component name and "Poke" appear in the
// action entry read below, and the field names select the codec.
GLOOPA_COMPONENT(Holder, "DictionaryTestHolder") {
    t.Field("objects", &Holder::objects);
    t.Field("actions", &Holder::actions);
    t.Field("speeds", &Holder::speeds);
    t.Field("icons", &Holder::icons);
    t.Field("byLevel", &Holder::byLevel);
    t.Method("Poke", &Holder::Poke);
}

/// Reads `j` into the named field of `h` the way a scene file sets it, then
/// resolves the references against the children of `h`'s object.
std::string ReadField(Holder* h, const std::string& field, const Json& j) {
    const FieldInfo* f = h->typeInfo()->FindField(field);
    LoadContext ctx;
    ctx.base = h->transform();
    if (auto e = f->codec->Read(j, f->address(h), ctx, "#/" + field); !e.ok()) return e.message();
    // A reference can point to an object that is not known while reading, so it is filled in
    // afterwards. Apply can refuse the object found, which counts as unresolved just like a
    // missing path.
    for (auto& fx : ctx.fixups) {
        SceneObject* o = ResolvePath(fx.path, fx.base, {});
        if (!o || !fx.apply(o)) return "unresolved " + fx.path;
    }
    return "";
}

}  // namespace dictionary_test

using namespace dictionary_test;

TEST(SerializableDictionary, OrdinaryDictionaryOperations) {
    StringFloatDictionary d;
    EXPECT_TRUE(d.Add("slow", 1.f));
    EXPECT_FALSE(d.Add("slow", 9.f)) << "a present key is not replaced by Add";
    d["fast"] = 4.f;
    float v = 0;
    ASSERT_TRUE(d.TryGetValue("slow", v));
    EXPECT_EQ(v, 1.f);
    EXPECT_FALSE(d.TryGetValue("none", v));
    EXPECT_EQ(d.Count(), 2u);
    std::string keys;
    for (auto& [k, value] : d) keys += k + ",";
    // Iteration goes by key, not by insertion: "slow" was added first but comes second.
    EXPECT_EQ(keys, "fast,slow,");
    EXPECT_TRUE(d.Remove("fast"));
    EXPECT_FALSE(d.Remove("fast"));
    EXPECT_FALSE(d.ContainsKey("fast"));
}

TEST(SerializableDictionary, FilesSetEveryKindOfValueAndClonesFollow) {
    World w;
    SceneObject* root = w.CreateObject("Root");
    auto* h = root->AddComponent<Holder>();
    SceneObject* gem = w.CreateObject("Gem", root->transform());
    SceneObject* icon = w.CreateObject("Icon", root->transform());
    icon->AddComponent<Image>();

    ASSERT_EQ(ReadField(h, "objects", Json::parse(R"({"gem": "Gem", "none": null})")), "");
    ASSERT_EQ(ReadField(h, "speeds", Json::parse(R"({"slow": 1.5, "fast": 6})")), "");
    ASSERT_EQ(ReadField(h, "icons", Json::parse(R"({"shop": "Icon"})")), "");
    // JSON object keys are strings, so integer keys are written as text and parsed, the sign
    // included.
    ASSERT_EQ(ReadField(h, "byLevel", Json::parse(R"({"1": "Gem", "-2": "Icon"})")), "");
    // The target "." is the base object itself, here the root that carries the holder.
    ASSERT_EQ(
        ReadField(
            h, "actions",
            Json::parse(
                R"({"tap": [{"target": ".", "component": "DictionaryTestHolder", "method": "Poke"}]})")),
        "");

    EXPECT_EQ(h->objects.Find("gem")->Get(), gem);
    EXPECT_EQ(h->objects.Find("none")->Get(), nullptr);
    EXPECT_EQ(*h->speeds.Find("fast"), 6.f);
    EXPECT_EQ(h->icons.Find("shop")->Get(), icon->GetComponent<Image>());
    EXPECT_EQ(h->byLevel.Find(1)->Get(), gem);
    EXPECT_EQ(h->byLevel.Find(-2)->Get(), icon);
    h->actions.Find("tap")->Invoke();
    EXPECT_EQ(h->calls, 1);

    // A clone's references point into the clone.
    SceneObject* copy = w.Instantiate(root);
    auto* ch = copy->GetComponent<Holder>();
    SceneObject* copiedGem = copy->transform()->Find("Gem")->gameObject();
    // The clone has its own "Gem" child, and the entry must lead there. If it still led to the
    // original, changing one copy would affect the other's objects.
    EXPECT_EQ(ch->objects.Find("gem")->Get(), copiedGem);
    EXPECT_EQ(ch->byLevel.Find(1)->Get(), copiedGem);
    EXPECT_EQ(*ch->speeds.Find("slow"), 1.5f);

    // And what is written reads back the same.
    const FieldInfo* f = h->typeInfo()->FindField("speeds");
    // Both numbers are exact in binary, so going through float and back leaves them equal to the
    // parsed text.
    EXPECT_EQ(f->codec->Write(f->address(h)), Json::parse(R"({"fast": 6.0, "slow": 1.5})"));
}

TEST(SerializableDictionary, BadEntriesAreReportedWithTheirKey) {
    World w;
    auto* h = w.CreateObject("Root")->AddComponent<Holder>();
    struct Case {
        const char* field;
        const char* json;
        const char* error;
    };
    // A key must be an integer through its last character, which rules out "1x". "01" and "1" are
    // different JSON keys but both parse to 1, so the second is refused instead of overwriting the
    // first.
    const Case cases[] = {
        {"byLevel", R"({"one": null})", "key 'one' is not an integer"},
        {"byLevel", R"({"1x": null})", "key '1x' is not an integer"},
        {"byLevel", R"({"1": null, "01": null})", "key '1' repeats an earlier key"},
        {"speeds", R"({"slow": "quick"})", "entry 'slow': "},
        {"speeds", R"([1, 2])", "expected an object of entries"},
    };
    for (const Case& c : cases) {
        const std::string e = ReadField(h, c.field, Json::parse(c.json));
        // Only the beginning has to match: rfind with position 0 finds the text at the very start
        // or not at all, so the codec may add details after it.
        EXPECT_EQ(e.rfind(c.error, 0), 0u) << c.json << " gave: " << e;
    }
}
