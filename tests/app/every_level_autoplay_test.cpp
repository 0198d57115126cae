// One headless autoplay run through every level of the chapter table, read back
// from its trace: every stage that is not the end stage ends exactly once in a
// won attempt, before the level ends, in the level's stage order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/progress/game_manager.h"
#include "game/progress/level.h"
#include "game/shipped_scenes_fixture.h"
#include "game/stage/stage.h"

namespace fs = std::filesystem;

namespace {

struct StageInfo {
    std::string name;
    bool isEnd = false;
};

class EveryLevel : public game_testing::ShippedScenesFixture {
  public:
    /// Level scene names in play order, from the chapter table.
    static std::vector<std::string> LevelScenes() {
        std::ifstream in(std::string(GLOOPA_SOURCE_DIR) + "/assets/data/chapters.json");
        const auto j = nlohmann::json::parse(in, nullptr, false);
        std::vector<std::string> out;
        if (!j.is_object()) return out;
        for (const auto& c : j["chapters"])
            for (size_t i = 0; i < c["levels"].size(); ++i)
                out.push_back("Level" + std::to_string(out.size() + 1));
        return out;
    }
    /// The stages of a level scene, in the level's order.
    std::vector<StageInfo> StagesOf(const std::string& scene) {
        LoadNow(scene);
        std::vector<StageInfo> out;
        for (const Gloopa::Stage* s : Gloopa::Level::Stages()) out.push_back({s->name(), s->isEndStage});
        return out;
    }
};

int RunQuietly(const std::string& args) {
    const std::string cmd = std::string(GLOOPA_BINARY_DIR) + "/app/gloopa " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(EveryLevel, AutoplayEndsEveryStageOnceOnTheWayDown) {
    const std::vector<std::string> levels = LevelScenes();
    ASSERT_FALSE(levels.empty());
    std::map<std::string, std::vector<StageInfo>> stagesOf;
    for (const std::string& l : levels) {
        stagesOf[l] = StagesOf(l);
        ASSERT_GE(stagesOf[l].size(), 2u) << l;
        ASSERT_TRUE(stagesOf[l].back().isEnd) << l;
    }

    const fs::path dir = fs::temp_directory_path() / ("gloopa_every_level_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path trace = dir / "trace.jsonl";
    // Begun in the first level scene, a fresh profile goes through the table in order.
    ASSERT_EQ(
        RunQuietly("--headless --autoplay --scene " + levels.front() + " --levels " +
                   std::to_string(levels.size()) + " --max-seconds " + std::to_string(90 * levels.size()) +
                   " --data-dir " + dir.string() + " --trace " + trace.string()),
        0);

    // Attempts, split at each scene load: the scene and the stage events seen.
    struct Attempt {
        std::string scene;
        std::vector<std::pair<std::string, std::string>> stageEvents;  // (event, stage)
        bool won = false;
    };
    std::vector<Attempt> attempts;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        const std::string ev = j["event"];
        if (ev == "SceneManager.sceneLoaded") {
            attempts.push_back({j["args"][0], {}, false});
        } else if (attempts.empty()) {
            continue;
        } else if (ev == "Stage.OnStageStarted" || ev == "Stage.OnStageEnded") {
            attempts.back().stageEvents.emplace_back(ev, j["args"][0]);
        } else if (ev == "GameplayManager.OnLevelEnded") {
            attempts.back().won = true;
        }
    }
    fs::remove_all(dir);

    std::vector<std::string> won;
    for (const Attempt& a : attempts) {
        if (!a.won) continue;
        won.push_back(a.scene);
        const auto& stages = stagesOf[a.scene];
        // Started, ended, next started...: the end stage only starts.
        std::vector<std::pair<std::string, std::string>> expected;
        for (const StageInfo& s : stages) {
            expected.emplace_back("Stage.OnStageStarted", s.name);
            if (!s.isEnd) expected.emplace_back("Stage.OnStageEnded", s.name);
        }
        EXPECT_EQ(a.stageEvents, expected) << a.scene;
    }
    EXPECT_EQ(won, levels) << "each level of the table is won once, in order";
}
