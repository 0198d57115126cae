// The shipped chapter databases read through their data-asset paths and name
// only scenes of the build list and level templates that exist, so a renamed
// level breaks here rather than in play; a bad path names the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/game_fixture.h"
#include "game/level_management/monoscene/chapter_db.h"
#include "game/level_management/multiscene/chapter_db.h"

namespace {

namespace Multi = Gloopa::MultisceneLevelManagement;
namespace Mono = Gloopa::MonosceneLevelManagement;

template <class T>
std::string ReadAsset(const std::string& path, T& out) {
    platform::LoadContext ctx;
    return platform::CodecFor<T>()->Read(platform::Json(path), &out, ctx, "").message();
}

bool TemplateExists(const std::string& name) {
    return std::filesystem::exists(std::string(GLOOPA_SOURCE_DIR) + "/assets/templates/" + name + ".json");
}

class ChapterDatabases : public game_testing::GameFixture {};

TEST_F(ChapterDatabases, SceneDatabaseNamesScenesOfTheBuildList) {
    Multi::ChapterDB db;
    ASSERT_EQ(ReadAsset("data/chapter_db.json", db), "");
    std::ifstream in(std::string(GLOOPA_SOURCE_DIR) + "/assets/settings.json");
    const auto build = nlohmann::json::parse(in)["buildList"].get<std::vector<std::string>>();
    auto check = [&](const std::string& scene) {
        EXPECT_NE(std::find(build.begin(), build.end(), scene), build.end()) << scene;
        EXPECT_TRUE(
            std::filesystem::exists(std::string(GLOOPA_SOURCE_DIR) + "/assets/scenes/" + scene + ".json"))
            << scene;
    };
    ASSERT_GE(db.ChapterCount(), 2);
    for (const auto& c : db.Chapters) {
        EXPECT_GE(c.SlotCount(), 2);  // the progress bar shows chapters of 2 levels or more
        for (const auto& s : c.ChapterSlots) check(s.LevelScene);
    }
    bool hasRandomSlot = false;
    for (const auto& s : db.FinalLoopingChapter.ChapterSlots) {
        if (s.LevelScene.empty())
            hasRandomSlot = true;
        else
            check(s.LevelScene);
    }
    EXPECT_TRUE(hasRandomSlot);
    ASSERT_GE(db.RandomLevelsPool.size(), 2u);
    for (const auto& s : db.RandomLevelsPool) check(s);
}

TEST_F(ChapterDatabases, SingleSceneDatabaseDesignsNameExistingTowers) {
    Mono::ChapterDB db;
    ASSERT_EQ(ReadAsset("data/chapter_db_mono.json", db), "");
    ASSERT_GE(db.ChapterCount(), 2);
    std::vector<const Mono::Chapter*> chapters{&db.FinalLoopingChapter};
    for (const auto& c : db.Chapters) chapters.push_back(&c);
    for (const Mono::Chapter* c : chapters) {
        EXPECT_GE(c->SlotCount(), 2);
        for (const auto& s : c->ChapterSlots) {
            EXPECT_FALSE(s.levelDesign.name.empty());
            EXPECT_TRUE(TemplateExists(s.levelDesign.levelTemplate)) << s.levelDesign.levelTemplate;
        }
    }
}

TEST_F(ChapterDatabases, BadAssetPathOrFieldNamesTheFile) {
    Multi::ChapterDB db;
    EXPECT_NE(ReadAsset("data/no_such_db.json", db).find("assets/data/no_such_db.json"), std::string::npos);
    Gloopa::LevelDesign design;
    // A chapter database is not a level design: its keys are unknown fields there.
    const std::string e = ReadAsset("data/chapter_db.json", design);
    EXPECT_NE(e.find("assets/data/chapter_db.json"), std::string::npos) << e;
}

}  // namespace
