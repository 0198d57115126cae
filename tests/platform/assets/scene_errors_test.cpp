// A bad scene file gives one message naming the file and the place in it, and
// leaves nothing in the world.
#include <gtest/gtest.h>

#include <map>

#include "asset_test_support.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

// One faulty scene. The label names the case in test output, and each expected part is searched
// for anywhere in the message, so a case can check the file, the place and the template chain
// separately.
struct ErrorCase {
    const char* label;
    std::map<std::string, std::string> files;  // relative path -> text; the scene is scenes/Bad.json
    std::vector<std::string> expected;         // parts the message must contain
};

// GoogleTest finds this by argument type and prints the label where it would otherwise dump the
// bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

// Valid objects around the faulty one, so that "nothing is left" means something.
std::string WithFaulty(const std::string& faulty) {
    return R"({"objects": [
  {"name": "Good", "components": [{"type": "TestMover", "speed": 2}],
   "children": [{"name": "Child", "components": [{"type": "TestMover"}]}]},
  )" + faulty +
           R"(
]})";
}

/// An object nesting `levels` children deep; the innermost child is `leaf`.
std::string Chain(int levels, const std::string& leaf) {
    // Each level adds two levels of JSON nesting, an object and its children array. Chain(2, leaf)
    // gives N holding N holding the leaf. The closing text is the same for each level, so it can
    // be gathered in the same loop as the opening text.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return open + leaf + close;
}

// Used to spell out long places: Repeat("/children/0", 2) is "/children/0/children/0".
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

/// "[[[...0...]]]", nested `levels` deep.
std::string DeepArray(int levels) { return std::string(levels, '[') + "0" + std::string(levels, ']'); }

// The root has a TestMover and the child Inner has none. The override cases need both: the root
// for an unknown field or a value out of range, Inner for a component that is not there.
const char* kOkTemplate =
    R"({"name": "Ok", "components": [{"type": "TestMover"}], "children": [{"name": "Inner"}]})";

// Where a bad number is caught decides the form of the message. 1e400 is too large for a double,
// so the JSON reader refuses it with a line and column. 3.5e38 fits a double but not a float, so
// it parses and the field reader refuses it with a place such as /components/0/speed. Errors in a
// template name the template's file first and then where it was placed. In those places a slash
// inside a key is written ~1, as JSON Pointer asks, so "Inner/Ghost" appears as Inner~1Ghost.
std::vector<ErrorCase> Cases() {
    // Nested objects go two levels at a time: the one at #/objects/1 is level 3, so 127 steps of
    // /children/0 reach level 3 + 254 = 257, the first refused. The template chain tests a
    // separate limit. Each of its files is only about 200 levels deep and parses, but the objects
    // add up: counting the placed object as depth 0, deep_c starts at depth 200, 56 steps lead to
    // depth 256, and the children of that object are one too deep.
    return {
        {"invalid JSON",
         {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}"}},
         {"assets/scenes/Bad.json: invalid JSON at line 2, column"}},
        {"not an object list",
         {{"scenes/Bad.json", R"({"objects": 3})"}},
         {"assets/scenes/Bad.json#/objects: expected an array"}},
        {"unknown key",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "positon": [0, 1, 0]})")}},
         {"assets/scenes/Bad.json#/objects/1/positon: unknown key 'positon'"}},
        {"missing name",
         {{"scenes/Bad.json", WithFaulty(R"({"tag": "Player"})")}},
         {"#/objects/1: missing \"name\""}},
        {"unknown component",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "components": [{"type": "TestNope"}]})")}},
         {"assets/scenes/Bad.json#/objects/1/components/0/type: unknown component 'TestNope'"}},
        {"unknown field",
         {{"scenes/Bad.json",
           WithFaulty(R"({"name": "B", "components": [{"type": "TestMover", "sped": 2}]})")}},
         {"assets/scenes/Bad.json#/objects/1/components/0/sped: unknown field 'sped' on TestMover"}},
        {"wrong type",
         {{"scenes/Bad.json",
           WithFaulty(R"({"name": "B", "components": [{"type": "TestMover", "speed": "fast"}]})")}},
         {"assets/scenes/Bad.json#/objects/1/components/0/speed: expected a number"}},
        {"wrong type in a list",
         {{"scenes/Bad.json",
           WithFaulty(R"({"name": "B", "components": [{"type": "TestMover", "targets": ["Good", 3]}]})")}},
         {"assets/scenes/Bad.json#/objects/1/components/0/targets/1: expected a reference"}},
        {"integer too large",
         {{"scenes/Bad.json",
           WithFaulty(R"({"name": "B", "components": [{"type": "TestMover", "count": 4294967296}]})")}},
         {"#/objects/1/components/0/count: integer out of range"}},
        {"number too large for a double",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "position": [0, 1e400, 0]})")}},
         {"assets/scenes/Bad.json: invalid JSON at line 4, column 33: number out of range: '1e400'"}},
        {"number too large for a double in a template",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "huge"})")},
          {"templates/huge.json", "{\"name\": \"H\",\n \"scale\": [1, 1, -2e308]}"}},
         {"assets/templates/huge.json: invalid JSON at line 2, column 18: number out of range: '-2e308'",
          "placed at assets/scenes/Bad.json#/objects/1/template"}},
        {"number too large for a float in a field",
         {{"scenes/Bad.json",
           WithFaulty(R"({"name": "B", "components": [{"type": "TestMover", "speed": 3.5e38}]})")}},
         {"assets/scenes/Bad.json#/objects/1/components/0/speed: number out of range"}},
        {"number too large for a float in a position",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "position": [0, -1e39, 0]})")}},
         {"assets/scenes/Bad.json#/objects/1/position/1: number out of range"}},
        {"number too large for a float in a list",
         {{"scenes/Bad.json",
           WithFaulty(
               R"({"name": "B", "components": [{"type": "TestMover", "table": {"speeds": [1, 1e300]}}]})")}},
         {"#/objects/1/components/0/table/speeds/1: number out of range"}},
        {"number too large for a float in a template override",
         {{"scenes/Bad.json",
           WithFaulty(R"({"template": "ok", "overrides": {".:TestMover": {"speed": 1e39}}})")},
          {"templates/ok.json", kOkTemplate}},
         {"assets/scenes/Bad.json#/objects/1/overrides/.:TestMover/speed: number out of range"}},
        {"unknown enum name",
         {{"scenes/Bad.json",
           WithFaulty(R"({"name": "B", "components": [{"type": "TestMover", "mode": "Sideways"}]})")}},
         {"#/objects/1/components/0/mode: unknown name 'Sideways'"}},
        {"bad position",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "position": [0, 1]})")}},
         {"#/objects/1/position: expected an array of 3 numbers"}},
        {"unknown tag",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "tag": "Nope"})")}},
         {"#/objects/1/tag: unknown tag 'Nope'"}},
        {"unknown layer",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "layer": "Lava"})")}},
         {"#/objects/1/layer: unknown layer 'Lava'"}},
        {"unresolved reference",
         {{"scenes/Bad.json",
           WithFaulty(R"({"name": "B", "components": [{"type": "TestMover", "target": "Good/Nowhere"}]})")}},
         {"assets/scenes/Bad.json#/objects/1/components/0/target: unresolved reference 'Good/Nowhere'"}},
        {"reference to an object without the component",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "children": [{"name": "Bare"}],
                                         "components": [{"type": "TestMover", "peer": "B/Bare"}]})")}},
         {"#/objects/1/components/0/peer: unresolved reference 'B/Bare': object 'Bare' has no TestMover"}},
        // Every reader walks documents by recursion: a file nested past the
        // limit is refused by the JSON reader, before any of them runs.
        {"nesting past the limit in a value",
         {{"scenes/Bad.json", WithFaulty(R"({"name": "B", "position": )" + DeepArray(300) + "}")}},
         // The document, the list and the object hold the first 253 arrays.
         {"assets/scenes/Bad.json#/objects/1/position" + Repeat("/0", 253) +
          ": nested deeper than 256 levels"}},
        {"objects nested ten thousand deep",
         {{"scenes/Bad.json", WithFaulty(Chain(10000, R"({"name": "Leaf"})"))}},
         {"assets/scenes/Bad.json#/objects/1" + Repeat("/children/0", 127) +
          ": nested deeper than 256 levels"}},
        {"objects nested past the limit through templates",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "deep_a"})")},
          {"templates/deep_a.json", Chain(100, R"({"template": "deep_b"})")},
          {"templates/deep_b.json", Chain(100, R"({"template": "deep_c"})")},
          {"templates/deep_c.json", Chain(100, R"({"name": "Leaf"})")}},
         {"assets/templates/deep_c.json#" + Repeat("/children/0", 56) +
              "/children: objects nested deeper than 256 levels",
          "(in template 'deep_c' placed at assets/templates/deep_b.json#" + Repeat("/children/0", 100) +
              "/template"}},
        {"missing template",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "nothing_here"})")}},
         {"assets/scenes/Bad.json#/objects/1/template: missing template 'nothing_here'"}},
        {"template name with ..",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "../scenes/Bad"})")}},
         {"#/objects/1/template: template name '../scenes/Bad' is not allowed"}},
        {"absolute template name",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "/etc/passwd"})")}},
         {"#/objects/1/template: template name '/etc/passwd' is not allowed"}},
        {"template name with a backslash",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "stage\\tile"})")}},
         {"#/objects/1/template: template name 'stage\\tile' is not allowed"}},
        {"template name with other characters",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "stage/ti le"})")}},
         {"#/objects/1/template: template name 'stage/ti le' is not allowed"}},
        {"template placing itself",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "loop_a"})")},
          {"templates/loop_a.json", R"({"name": "A", "children": [{"template": "loop_b"}]})"},
          {"templates/loop_b.json", R"({"name": "B", "children": [{"name": "X"}, {"template": "loop_a"}]})"}},
         {"assets/templates/loop_b.json#/children/1/template: template 'loop_a' places itself (loop_a -> "
          "loop_b -> loop_a)",
          "placed at assets/scenes/Bad.json#/objects/1/template"}},
        {"error inside a template",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "broken"})")},
          {"templates/broken.json",
           R"({"name": "Broken", "components": [{"type": "TestMover", "speed": true}]})"}},
         {"assets/templates/broken.json#/components/0/speed: expected a number",
          "(in template 'broken' placed at assets/scenes/Bad.json#/objects/1/template)"}},
        {"invalid JSON in a template",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "garbled"})")},
          {"templates/garbled.json", "{\"name\": "}},
         {"assets/templates/garbled.json: invalid JSON at line 1",
          "placed at assets/scenes/Bad.json#/objects/1/template"}},
        {"unresolved reference inside a template",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "badref"})")},
          {"templates/badref.json",
           R"({"name": "BadRef", "components": [{"type": "TestMover", "target": "Missing"}]})"}},
         {"assets/templates/badref.json#/components/0/target: unresolved reference 'Missing' (no object at "
          "that path "
          "inside 'BadRef')",
          "placed at assets/scenes/Bad.json#/objects/1/template"}},
        {"override of an unknown field",
         {{"scenes/Bad.json", WithFaulty(R"({"template": "ok", "overrides": {".:TestMover": {"nope": 1}}})")},
          {"templates/ok.json", kOkTemplate}},
         {"assets/scenes/Bad.json#/objects/1/overrides/.:TestMover/nope: unknown field 'nope' on TestMover"}},
        {"override of an object the template lacks",
         {{"scenes/Bad.json",
           WithFaulty(R"({"template": "ok", "overrides": {"Inner/Ghost:TestMover": {"speed": 1}}})")},
          {"templates/ok.json", kOkTemplate}},
         {"#/objects/1/overrides/Inner~1Ghost:TestMover: no object 'Inner/Ghost' inside the template"}},
        {"override of a component the object lacks",
         {{"scenes/Bad.json",
           WithFaulty(R"({"template": "ok", "overrides": {"Inner:TestMover": {"speed": 1}}})")},
          {"templates/ok.json", kOkTemplate}},
         {"#/objects/1/overrides/Inner:TestMover: object 'Inner' of the template has no component "
          "TestMover"}},
        {"ring skip outside the ring",
         {{"scenes/Bad.json", WithFaulty(R"({"ring": {"template": "ok", "count": 4, "skip": [1, 4]}})")},
          {"templates/ok.json", kOkTemplate}},
         {"#/objects/1/ring/skip/1: expected a slot number from 0 to 3"}},
        {"ring without slots",
         {{"scenes/Bad.json", WithFaulty(R"({"ring": {"template": "ok", "count": 0}})")},
          {"templates/ok.json", kOkTemplate}},
         {"#/objects/1/ring/count: expected a whole number of slots"}},
    };
}

class SceneErrors : public ::testing::TestWithParam<ErrorCase> {};

// Runs each case twice: first through a scene load of the world, then by calling the loader
// directly. Both must give the same message and leave nothing of the file behind.
TEST_P(SceneErrors, OneMessageWithFileAndPlaceAndNothingCreated) {
    // The tag and layer cases need the project's real names in place, so that "Player" is known
    // and "Nope" and "Lava" are not.
    ApplyProjectSettings();
    const ErrorCase& c = GetParam();
    TempAssets folder;
    for (auto& [path, text] : c.files) folder.Write(path, text);
    AssetDatabase db(folder.root());

    World world;
    world.SetBuildList({"Bad"});
    std::vector<std::string> errors;
    // Stands in for the application's scene factory. It keeps a copy of each error for the checks
    // and also returns it, which is how the world learns that the load failed.
    world.SetSceneFactory([&](World& w, Scene& s) {
        std::string e = db.LoadSceneInto(w, s, s.name()).message();
        if (!e.empty()) errors.push_back(e);
        return e;
    });
    // The counter is static and shared by the tests in this process, so it has to start from zero
    // for each case.
    TestMover::awakeCount = 0;
    // The log keeps a running total, so only the difference from here belongs to this case.
    const int logErrorsBefore = Log::ErrorCount();
    world.LoadScene("Bad");
    // Carries out the requested load now, so that `errors` is filled before it is checked.
    world.FlushSceneLoads();

    // Has to be an ASSERT: the lines below read errors[0]. It also catches a faulty file that
    // loads without complaint, as the list would then be empty.
    ASSERT_EQ(errors.size(), 1u);
    for (const std::string& part : c.expected)
        EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    EXPECT_EQ(Log::ErrorCount() - logErrorsBefore, 1) << "the failure is logged once";
    Scene* scene = world.GetSceneByName("Bad");
    // The scene itself is still there after a failed load; it is just empty.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->ObjectCount(), 0u);
    EXPECT_EQ(TestMover::awakeCount, 0);
    // Runs one frame, so that an object or a wake-up still waiting in a queue would come to light.
    world.Step(1.f / 60);
    EXPECT_EQ(world.FindObjectOfType<TestMover>(true), nullptr);

    // Called directly, outside a scene load, into a scene that already holds
    // an object: the loader itself takes back what it built.
    SceneObject* holder = world.CreateObjectIn(*scene, "Holder");
    // This call bypasses the factory, so `errors` still holds just the first message to compare
    // with.
    EXPECT_EQ(db.LoadSceneInto(world, *scene, "Bad").message(), errors[0]);
    ASSERT_EQ(scene->ObjectCount(), 1u);
    // Only what the failed load built may go; an object that was in the scene before has to
    // survive.
    EXPECT_EQ(scene->AllObjects()[0], holder);
    // Still zero after both attempts: no component was woken before the whole file had proved
    // good.
    EXPECT_EQ(TestMover::awakeCount, 0);
}

// Each entry of Cases() becomes a test of its own, named after its label, so a failure points
// straight at the faulty input.
INSTANTIATE_TEST_SUITE_P(AssetDatabase, SceneErrors, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ErrorCase>& p) {
                             std::string n;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "invalid JSON" becomes invalid_JSON. Names must also be
                             // unique: two labels that differ only in punctuation would clash. The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             for (char ch : std::string(p.param.label))
                                 n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

}  // namespace
