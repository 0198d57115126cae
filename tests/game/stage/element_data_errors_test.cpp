// Stage elements authored so that they cannot work: the scene still loads
// (or, for a reference to nothing, is refused whole), one line names the file
// and the place, and playing on does not crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_fixture.h"
#include "game/stage/floor_breakable.h"
#include "platform/assets/asset_database.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The fixture loads small hand-written scenes through an asset database of its own and collects
// the log lines that loading produces. SetUp builds a temporary asset folder that borrows the
// shipped templates and data but has its own scenes folder, then points the world's scene factory
// at it. A test hooks the log into typed, writes Test.json, loads it and compares the lines of one
// severity. WriteScene must therefore run before each load, and typed must be cleared between
// cases.
struct ElementDataErrors : game_testing::GameFixture {
    fs::path root;
    std::unique_ptr<AssetDatabase> db;

    void SetUp() override {
        GameFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("gloopa_elements_" + std::to_string(::getpid()));
        // Clears whatever an earlier run with the same process id may have left, since creating a
        // link over an existing one would throw.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        const fs::path shipped = fs::path(GLOOPA_SOURCE_DIR) / "assets";
        // The scenes folder is not linked, so WriteScene writes into the temporary folder and not
        // into the shipped assets.
        for (const char* entry : {"settings.json", "templates", "animators", "data", "shaders"})
            fs::create_symlink(shipped / entry, root / entry);
        db = std::make_unique<AssetDatabase>(root.string());
        world->SetSceneFactory(MakeSceneFactory(*db));
    }
    void TearDown() override {
        GameFixture::TearDown();
        // remove_all deletes the links themselves and does not follow them, so the shipped assets
        // stay in place.
        fs::remove_all(root);
    }
    void WriteScene(const std::string& objects) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the next load. Each call replaces the previous scene. The argument is
        // the inside of the objects array, with commas between entries.
        std::ofstream(root / "scenes" / "Test.json") << R"({"objects": [)" << objects << "]}";
    }
    std::vector<std::string> LinesOf(LogType type) {
        std::vector<std::string> out;
        for (const auto& [text, t] : typed)
            if (t == type) out.push_back(text);
        return out;
    }
    std::vector<std::pair<std::string, LogType>> typed;
    SceneObject* player() {
        SceneObject* p = world->CreateObject("Ball");
        p->SetTag("Player");
        return p;
    }
};

}  // namespace

TEST_F(ElementDataErrors, ElementsThatCannotWorkLoadWithOneWarningNamingTheFileAndObject) {
    struct Case {
        const char* what;
        std::string objects;
        std::string warning;  // the one warning line expected
    };
    // Entry numbers in the messages count from 0: in ["B", null] the empty one is entry 1.
    const std::vector<Case> cases = {
        {"door without trigger", R"({"template": "elements/door", "name": "Door"})",
         "Door at 'Door' in assets/scenes/Test.json: has no openTrigger; it never opens"},
        {"sucker without debris", R"({"template": "elements/debris_sucker", "name": "Sucker"})",
         "DebrisSucker at 'Sucker' in assets/scenes/Test.json: lists no stageDebris; it never activates"},
        {"floor without pieces",
         R"({"name": "Floor", "tag": "Platform", "components": [{"type": "BoxCollider"}, {"type": "FloorBreakable"}]})",
         "FloorBreakable at 'Floor' in assets/scenes/Test.json: has no pieces; it breaks without anything "
         "falling"},
        {"sequence with an empty entry",
         R"({"template": "elements/button", "name": "B"},
            {"name": "Seq", "components": [{"type": "SequentialButtons", "buttons": ["B", null]}]})",
         "SequentialButtons at 'Seq' in assets/scenes/Test.json: entry 1 of buttons is empty; it never "
         "activates"},
        {"group without buttons", R"({"name": "Group", "components": [{"type": "MultipleButtons"}]})",
         "MultipleButtons at 'Group' in assets/scenes/Test.json: lists no buttons; it never activates"},
    };
    // The address of typed is the key under which the handler is added and later removed. The
    // handler captures the fixture, so it must not stay registered once the test is over.
    Log::messageReceived().Add(&typed, [this](const std::string& text, const std::string&, LogType t) {
        typed.emplace_back(text, t);
    });
    for (const Case& c : cases) {
        typed.clear();
        // The error count keeps running across cases, so each case compares with its own starting
        // value.
        const int errors = Log::ErrorCount();
        WriteScene(c.objects);
        LoadNow("Test");
        EXPECT_EQ(Log::ErrorCount(), errors) << c.what;
        ASSERT_NE(world->ActiveScene(), nullptr);
        EXPECT_GT(world->ActiveScene()->ObjectCount(), 0u) << c.what << ": the scene loads";
        // Comparing the whole list means that an extra warning fails the case just as a missing
        // one does.
        EXPECT_EQ(LinesOf(LogType::Warning), std::vector<std::string>{c.warning}) << c.what;
        // Only the floor case gets past this check; in the others no such component exists.
        if (auto* floor = world->FindObjectOfType<Gloopa::FloorBreakable>()) {
            // Hit, it still breaks, with nothing to drop.
            Collision hit;
            hit.gameObject.Reset(player());
            hit.contacts.push_back({Vec3(0), Vec3(0, 1, 0), 0});
            floor->OnCollisionEnter(hit);
            EXPECT_TRUE(floor->isBroken);
        }
        // Two seconds of play let the loaded elements, and the floor just broken, keep updating,
        // so a crash after loading would show up here.
        Seconds(2.f);
    }
    Log::messageReceived().Remove(&typed);
}

TEST_F(ElementDataErrors, ListNamingAMissingObjectRefusesTheSceneWithOneErrorAtItsPlace) {
    Log::messageReceived().Add(&typed, [this](const std::string& text, const std::string&, LogType t) {
        typed.emplace_back(text, t);
    });
    WriteScene(R"({"template": "elements/button", "name": "B"},
                  {"name": "Seq", "components": [{"type": "SequentialButtons", "buttons": ["B", "Nowhere"]}]})");
    const int errors = Log::ErrorCount();
    LoadNow("Test");
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    const std::vector<std::string> lines = LinesOf(LogType::Error);
    ASSERT_EQ(lines.size(), 1u);
    // The path is followed by index from 0: object 1 is Seq, component 0 its SequentialButtons,
    // and buttons entry 1 is "Nowhere". The button B resolves, so it must not be the place named.
    EXPECT_NE(lines[0].find("assets/scenes/Test.json#/objects/1/components/0/buttons/1"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("'Nowhere'"), std::string::npos) << lines[0];
    Scene* s = world->ActiveScene();
    // Either result counts as refused: no active scene at all, or an active one without objects.
    EXPECT_TRUE(!s || s->ObjectCount() == 0) << "nothing of a refused scene is left";
    Seconds(0.5f);
    Log::messageReceived().Remove(&typed);
}
