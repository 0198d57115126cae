/*
 * Checks how a Material keeps colours by property name over its shader's defaults, how its codec
 * reads and writes JSON, and how a MeshRenderer's fields are filled by name through the type
 * registry. Reads go into an existing object and report by message, where an empty string means
 * success. Two further tests cover a renderer's world bounds and the clipboard of Application,
 * whose functions are shared static state and are therefore reset at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/gfx/application.h"
#include "platform/gfx/renderer.h"

using namespace platform;

namespace {

// Reads over whatever m already holds, which lets the tests see both that colours merge and that a
// failed read leaves the old values alone.
std::string ReadMaterial(const Json& j, Material& m) {
    LoadContext ctx;
    return CodecFor<Material>()->Read(j, &m, ctx, "test").message();
}

}  // namespace

TEST(Material, PropertiesSetAndFallBackToShaderDefaults) {
    Material m;
    m.shader = "jelly";
    EXPECT_FALSE(m.HasProperty(jelly_props::kMain));
    EXPECT_EQ(m.GetColor(jelly_props::kMain), Material::DefaultColor("jelly", jelly_props::kMain));
    EXPECT_NE(m.GetColor(jelly_props::kMain), m.GetColor(jelly_props::kShadow))
        << "jelly defaults are distinct";
    m.SetColor(jelly_props::kRim, Color(1, 0, 0, 1));
    EXPECT_TRUE(m.HasProperty(jelly_props::kRim));
    EXPECT_EQ(m.GetColor(jelly_props::kRim), Color(1, 0, 0, 1));
    Material lit;
    EXPECT_EQ(lit.color(), Color(1, 1, 1, 1));
    lit.SetMainColor(Color(0, 0.5f, 1, 1));
    EXPECT_EQ(lit.GetColor("_Color"), Color(0, 0.5f, 1, 1));
}

TEST(Material, ReadsFromJsonMergingColours) {
    Material m;
    m.SetColor("Keep", Color(0, 0, 1, 1));
    ASSERT_EQ(
        ReadMaterial(
            Json::parse(R"({"shader": "jelly", "colors": {"Color_27B67732": "#FF0000", "X": [0, 1, 0]}})"),
            m),
        "");
    EXPECT_EQ(m.shader, "jelly");
    EXPECT_EQ(m.GetColor("Color_27B67732"), Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("X"), Color(0, 1, 0, 1));
    EXPECT_EQ(m.GetColor("Keep"), Color(0, 0, 1, 1)) << "colours not listed stay";
    // The second material starts empty, so "Keep" can reach it only through the JSON: colours set
    // in code are written as well as those that were read.
    const Json written = CodecFor<Material>()->Write(&m);
    Material back;
    ASSERT_EQ(ReadMaterial(written, back), "");
    EXPECT_EQ(back.shader, m.shader);
    EXPECT_EQ(back.colors, m.colors);
}

TEST(Material, BadInputIsReportedAndChangesNothing) {
    // Each text parses as JSON but breaks a different rule: an unknown shader, a number for its
    // name, an unreadable colour, a list where an object is needed, an unknown key, and a bare
    // string for the whole material.
    const char* bad[] = {R"({"shader": "glass"})", R"({"shader": 3})",  R"({"colors": {"A": "red"}})",
                         R"({"colors": [1, 2]})",  R"({"colour": {}})", R"("lit")"};
    for (const char* text : bad) {
        Material m;
        m.SetColor("A", Color(0.2f, 0.2f, 0.2f, 1));
        const std::string err = ReadMaterial(Json::parse(text), m);
        EXPECT_FALSE(err.empty()) << text;
        EXPECT_EQ(m.shader, "lit") << text;
        EXPECT_EQ(m.GetColor("A"), Color(0.2f, 0.2f, 0.2f, 1)) << text;
    }
}

TEST(Material, RendererFieldsSetThroughTheRegistry) {
    const TypeInfo* t = TypeRegistry::Get().Find("MeshRenderer");
    ASSERT_NE(t, nullptr);
    World w;
    SceneObject* o = w.CreateObject("Tile");
    auto* r = static_cast<MeshRenderer*>(o->AddComponent(t->Make()));
    LoadContext ctx;
    const Json fields = Json::parse(R"({"mesh": "RingTile", "arcDegrees": 45, "castShadows": false,
        "material": {"colors": {"_Color": "#FF6FA8"}}})");
    // Each key is matched to a field by name, and that field's codec writes straight to its
    // address inside r. A key with no field ends the test before f is used.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (const FieldInfo* x : t->AllFields())
            if (x->name == it.key()) f = x;
        ASSERT_NE(f, nullptr) << it.key();
        ASSERT_EQ(f->codec->Read(it.value(), f->address(r), ctx, it.key()).message(), "") << it.key();
    }
    EXPECT_EQ(r->mesh, MeshKind::RingTile);
    EXPECT_FLOAT_EQ(r->arcDegrees, 45);
    EXPECT_FALSE(r->castShadows);
    Color pink;
    ASSERT_TRUE(Color::FromHex("#FF6FA8", pink));
    EXPECT_EQ(r->material.color(), pink);

    // A clone carries its own copy of the material.
    SceneObject* copy = w.Instantiate(o);
    auto* r2 = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->material.color(), pink);
    r2->GetMaterial().SetMainColor(Color(0, 0, 0, 1));
    EXPECT_EQ(r->material.color(), pink);
    // A ring tile's key depends on its shape, so equal keys show that the clone took over the 45
    // degree arc too.
    EXPECT_EQ(r2->meshParams().Key(), r->meshParams().Key());
}

TEST(Material, WorldBoundsFollowTheTransform) {
    World w;
    SceneObject* o = w.CreateObject("Box");
    auto* r = o->AddComponent<MeshRenderer>();
    o->transform()->SetPosition(Vec3(10, 2, 0));
    o->transform()->SetLocalScale(Vec3(2, 4, 6));
    Vec3 lo, hi;
    // Scale counts as full size round the position: x starts at 10 - 2/2 = 9, y ends at 2 + 4/2 =
    // 4, and z spans 6.
    r->GetWorldBounds(lo, hi);
    EXPECT_NEAR(lo.x, 9, 1e-4f);
    EXPECT_NEAR(hi.y, 4, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, 6, 1e-4f);
}

TEST(Application, VersionAndInMemoryClipboard) {
    EXPECT_EQ(Application::version(), "1.0.0");
    Application::SetClipboardFunctions(nullptr, nullptr);
    Application::SetClipboardText("copied log");
    EXPECT_EQ(Application::clipboardText(), "copied log");
    // Static, so the lambdas reach it without a capture and it outlives the test body. The "sys:"
    // prefix shows that the text went through the installed functions and not just the in-memory
    // copy.
    static std::string system;
    Application::SetClipboardFunctions([] { return system; },
                                       [](const std::string& s) { system = "sys:" + s; });
    Application::SetClipboardText("x");
    EXPECT_EQ(Application::clipboardText(), "sys:x");
    Application::SetClipboardFunctions(nullptr, nullptr);
    EXPECT_EQ(Application::clipboardText(), "sys:x") << "what the system clipboard held is kept";
}
