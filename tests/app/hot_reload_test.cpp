// The author's loop on a copy of the shipped assets: an edit to the open
// level's template shows after a reload (on F9 or when the file changes), and
// a broken edit names its file and keeps the level on screen.
#include "app/hot_reload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "platform/core/world.h"
#include "platform/setup/world_setup.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

struct HotReloadRun : ::testing::Test {
    fs::path dir;
    std::unique_ptr<platform::World> world;
    // The template the scene "Level1" places.
    fs::path level() const { return dir / "assets/templates/levels/level2.json"; }

    void SetUp() override {
        dir = fs::temp_directory_path() / ("gloopa_reload_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(GLOOPA_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
        world = std::make_unique<platform::World>();
        world->SetPrefs(platform::Prefs::InMemory());
        ASSERT_EQ(platform::SetUpWorld(*world, {(dir / "assets").string(), ""}), "");
        world->LoadScene("Level1");
        world->FlushSceneLoads();
        world->Step(1.f / 60.f);
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(dir);
    }
    // Renames the level's first stage, the way an author edits the file.
    void RenameFirstStage(const std::string& to) {
        std::ifstream in(level());
        ordered_json j = ordered_json::parse(in);
        for (auto& c : j["children"])
            if (c.value("name", "").rfind("Stage", 0) == 0) {
                c["name"] = to;
                break;
            }
        std::ofstream(level()) << j.dump(1);
    }
    void Frame(gloopa_app::HotReload& r) {
        world->Step(1.f / 60.f);
        r.AfterFrame();
        world->FlushSceneLoads();
    }
};

}  // namespace

TEST_F(HotReloadRun, AnEditShowsOnF9AndWhenTheFileChanges) {
    gloopa_app::HotReload reload(*world, (dir / "assets").string());
    ASSERT_NE(world->Find("Level/Stage1"), nullptr);
    RenameFirstStage("Edited");
    // F9 reloads at once.
    world->input().Push({platform::InputEvent::Kind::KeyDown, {}, 0, platform::Key::F9});
    Frame(reload);
    world->input().Push({platform::InputEvent::Kind::KeyUp, {}, 0, platform::Key::F9});
    EXPECT_NE(world->Find("Level/Edited"), nullptr);
    EXPECT_EQ(world->Find("Level/Stage1"), nullptr);
    // A change on disk reloads on its own within the poll interval.
    RenameFirstStage("EditedAgain");
    fs::last_write_time(level(), fs::file_time_type::clock::now() + std::chrono::seconds(5));
    for (int i = 0; i < 60 && !world->Find("Level/EditedAgain"); ++i) {
        usleep(10000);
        Frame(reload);
    }
    EXPECT_NE(world->Find("Level/EditedAgain"), nullptr);
}

TEST_F(HotReloadRun, ABrokenEditNamesTheFileAndKeepsTheLevel) {
    gloopa_app::HotReload reload(*world, (dir / "assets").string());
    {
        std::ifstream in(level());
        ordered_json j = ordered_json::parse(in);
        j["children"][0]["components"] = {{{"type", "NoSuchComponent"}}};
        std::ofstream(level()) << j.dump(1);
    }
    const int loads = world->loadsDone();
    const std::string err = reload.Reload();
    world->FlushSceneLoads();
    EXPECT_NE(err.find("levels/level2.json"), std::string::npos) << err;
    EXPECT_NE(err.find("NoSuchComponent"), std::string::npos) << err;
    EXPECT_EQ(world->loadsDone(), loads);
    EXPECT_NE(world->Find("Level/Stage1"), nullptr) << "the last good level stays";
}
