// The world's hook lists hold only what runs. Played by the bot down a tower
// of 120 generated stages (the benchmark's tower: the game's own stage, tile,
// spike and coin templates), a passed stage is deactivated, and its sensor
// probe, asleep or awake, must leave the FixedUpdate pass with it: the pass
// is as long after 100 stages as at the start, give or take one stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/autoplay_bot.h"
#include "game/shipped_scenes_fixture.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/stage.h"
#include "platform/core/world.h"
#include "platform/setup/world_setup.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

/// A copy of the assets whose Level1 is a tower of `n` stages of 11 tiles,
/// two spikes and a coin each (what bench/tower/make_tower.py writes).
fs::path WriteTower(int n) {
    const fs::path src = fs::path(GLOOPA_SOURCE_DIR) / "assets";
    const fs::path out = fs::temp_directory_path() / ("gloopa_tower_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::copy(src, out, fs::copy_options::recursive);
    nlohmann::json level = ReadJson(src / "templates/levels/level1.json");
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        const int hole = (i * 5) % 12;
        const double angle = hole * 30.0;
        children.push_back({{"template", "stage/stage"},
                            {"name", "Stage" + std::to_string(i + 1)},
                            {"position", {0, -8 * i, 0}},
                            {"overrides", {{".:Stage", {{"autoplayHoleAngle", angle}}}}},
                            {"children",
                             {{{"ring",
                                {{"template", "stage/tile"},
                                 {"count", 12},
                                 {"radius", 0},
                                 {"startAngle", 0},
                                 {"skip", {hole}},
                                 {"y", 0},
                                 {"namePrefix", "Tile"}}}},
                              {{"template", "stage/spike"},
                               {"name", "SpikesA"},
                               {"rotation", {0, std::fmod(angle + 120, 360), 0}}},
                              {{"template", "stage/spike"},
                               {"name", "SpikesB"},
                               {"rotation", {0, std::fmod(angle + 240, 360), 0}}},
                              {{"template", "stage/coin"}, {"name", "Coin"}, {"rotation", {0, angle, 0}}}}}});
    }
    const double height = 8.0 * n + 10.0;
    for (nlohmann::json& c : level["children"]) {
        if (c.value("template", "") == "stage/stage") continue;
        if (c.value("name", "") == "Column") {
            c["position"] = {0, 5.0 - height / 2.0, 0};
            c["scale"][1] = height;
        }
        if (c.value("name", "") == "EndStage") c["position"] = {0, -8.0 * n, 0};
        children.push_back(c);
    }
    level["children"] = children;
    std::ofstream(out / "templates/levels/tower.json") << level.dump(1);
    std::ifstream sceneIn(src / "scenes/Level1.json");
    std::string scene((std::istreambuf_iterator<char>(sceneIn)), std::istreambuf_iterator<char>());
    // Level1 places whichever level template it names; the tower takes its place.
    const size_t at = scene.find("\"levels/");
    if (at == std::string::npos) throw std::runtime_error("scenes/Level1.json places no level template");
    scene.replace(at, scene.find('"', at + 1) - at + 1, "\"levels/tower\"");
    std::ofstream(out / "scenes/Level1.json") << scene;
    return out;
}

class HookLists : public game_testing::ShippedScenesFixture {
  public:
    void TearDown() override {
        ShippedScenesFixture::TearDown();
        if (!tower.empty()) fs::remove_all(tower);
    }
    fs::path tower;
};

TEST_F(HookLists, TheFixedUpdatePassDoesNotGrowDownTheTower) {
    tower = WriteTower(120);
    // The tower's assets instead of the shipped ones, for a fresh world.
    world.reset();
    world = std::make_unique<platform::World>();
    ASSERT_EQ(platform::SetUpWorld(*world, {tower.string(), ""}), "");
    world->SetPrefs(platform::Prefs::InMemory());
    world->SetBuildList({"Splash", "Boot", "Level1"});
    world->SetSceneFactory(platform::MakeSceneFactory(platform::WorldAssets(*world)));

    int stagesPassed = 0;
    Gloopa::Stage::OnStageEnded.Add(this, [&](Gloopa::Stage*) { ++stagesPassed; });
    LoadNow("Level1");
    gloopa_app::AutoplayBot bot(*world);
    // The pass once the first stage is under way, and the largest pass of any
    // stage's own components (what one active stage may add or take).
    size_t start = 0;
    for (int frame = 0; frame < 600 * 60 && stagesPassed < 100; ++frame) {
        bot.BeforeFrame();
        Frames(1);
        if (frame == 3 * 60) start = world->fixedUpdateCount();
    }
    const size_t atHundred = world->fixedUpdateCount();
    Gloopa::Stage::OnStageEnded.Remove(this);
    ASSERT_EQ(stagesPassed, 100) << "the bot passes 100 stages";
    ASSERT_GT(start, 0u);
    // What one stage may add or take: all of its components (a stage ahead,
    // still active; passed stages are deactivated).
    platform::SceneObject* stage = world->Find("Stage110");
    ASSERT_NE(stage, nullptr);
    const size_t perStage = stage->GetComponentsInChildren<platform::Component>(true).size();
    EXPECT_LE(atHundred, start + perStage)
        << "started at " << start << ", " << perStage << " components a stage";
    EXPECT_GE(atHundred + perStage, start) << "started at " << start;
    EXPECT_FALSE(Gloopa::GameplayManager::LevelEnded());
}

}  // namespace
