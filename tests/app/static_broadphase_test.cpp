// A level's static colliders reach the broadphase in one build when it loads,
// which gives the static tree another shape than inserting them one by one,
// and a tree walk finds pairs in the order of that shape. The run must not
// depend on it: the bot plays the first shipped levels with the tree built in
// bulk and with each collider inserted on its own, and the traces of every
// event raised (ball bounces carry the ball's position in full) must match
// byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/autoplay_bot.h"
#include "game/shipped_scenes_fixture.h"
#include "game/stage/gameplay_manager.h"
#include "platform/core/event_trace.h"
#include "platform/physics/physics_system.h"
#include "platform/setup/world_setup.h"

namespace {

namespace fs = std::filesystem;

class StaticBroadphase : public game_testing::ShippedScenesFixture {
  public:
    /// The trace of the bot playing from Level1 until `levels` levels are won.
    std::string Play(bool bulk, int levels) {
        const fs::path trace =
            fs::temp_directory_path() / ("gloopa_static_bp_" + std::to_string(::getpid()) + ".jsonl");
        world.reset();
        Gloopa::GameManager::ResetStaticsForTests();
        world = std::make_unique<platform::World>();
        EXPECT_EQ(platform::SetUpWorld(*world, {std::string(GLOOPA_SOURCE_DIR) + "/assets", ""}), "");
        world->SetPrefs(platform::Prefs::InMemory());
        world->SetBuildList({"Splash", "Boot", "Level1", "Level2", "Level3", "Level4", "Level5"});
        UseSceneFiles();
        world->System<platform::PhysicsSystem>().SetStaticCollidersInBulk(bulk);
        EXPECT_TRUE(platform::EventTrace::Open(trace.string()));
        platform::EventTrace::SetClock(0, 0);  // the new world's clock (the last run's until its first frame)
        int won = 0;
        Gloopa::GameplayManager::OnLevelEnded.Add(this, [&] { ++won; });
        LoadNow("Level1");
        gloopa_app::AutoplayBot bot(*world);
        for (int frame = 0; frame < 240 * 60 && won < levels; ++frame) {
            bot.BeforeFrame();
            Frames(1);
        }
        Gloopa::GameplayManager::OnLevelEnded.Remove(this);
        platform::EventTrace::Close();
        EXPECT_EQ(won, levels) << (bulk ? "bulk" : "one by one");
        std::ifstream in(trace);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(trace);
        return text;
    }
};

TEST_F(StaticBroadphase, BuiltInBulkOrOneByOneTheLevelsPlayTheSame) {
    const std::string bulk = Play(true, 3);
    const std::string oneByOne = Play(false, 3);
    ASSERT_GT(bulk.size(), 10000u);
    ASSERT_NE(bulk.find("BallMovement.OnBallBounce"), std::string::npos);
    size_t at = 0;
    while (at < bulk.size() && at < oneByOne.size() && bulk[at] == oneByOne[at]) ++at;
    EXPECT_TRUE(bulk == oneByOne) << "the traces part at byte " << at << ":\n"
                                  << bulk.substr(bulk.rfind('\n', at) + 1, 200) << "\nagainst\n"
                                  << oneByOne.substr(oneByOne.rfind('\n', at) + 1, 200);
}

}  // namespace
