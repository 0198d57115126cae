// One passage per transport in the shipped levels, with real physics: the ball
// leaves free play, comes back with physics and steering, and bounces on at
// the normal take-off speed.
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/interface/canvas_manager.h"
#include "game/level_scene_lookup.h"
#include "game/progress/game_manager.h"
#include "game/stage/stage.h"
#include "game/transports/transport_fixture.h"
#include "platform/assets/project_settings.h"

namespace {

using platform::Vec3;

struct Passage {
    const char* level;  // the level template; its scene is looked up in the build list
    const char* start;
    const char* end;
    // Where the ball is put after its first bounce (heading in degrees, height), or no move
    // when a swerve to the ball's right brings it to the transport.
    bool teleport;
    float heading;
    float y;
};

using game_testing::SceneOfLevel;

class TransportLevelTest : public game_testing::TransportWorld,
                           public ::testing::WithParamInterface<Passage> {
  public:
    void SetUp() override {
        TransportWorld::SetUp();
        Gloopa::GameManager::ResetStaticsForTests();
        UseSceneFiles();
        Record(Gloopa::BallMovement::OnBallBounce);
        Record(Gloopa::Stage::OnStageEnded);
    }
    void TearDown() override {
        TransportWorld::TearDown();
        Gloopa::GameManager::ResetStaticsForTests();
    }
};

TEST_P(TransportLevelTest, BallLeavesFreePlayAndComesBackBouncing) {
    const Passage& p = GetParam();
    const int errorsBefore = platform::Log::ErrorCount();
    const std::string scene = SceneOfLevel(p.level);
    ASSERT_FALSE(scene.empty()) << "no scene in the build list places " << p.level;
    LoadNow(scene);
    Frames(1);
    auto* screens = world->FindObjectOfType<Gloopa::CanvasManager>();
    ASSERT_NE(screens, nullptr);
    screens->DeactivateStartScreen();
    ASSERT_TRUE(RunUntil("BallMovement.OnBallBounce", 1, 4.f));
    Gloopa::BallMovement* ball = Gloopa::BallMovement::Instance();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->inputActive);

    if (p.teleport) {
        const float a = p.heading * 3.14159265f / 180.f;
        ball->transform()->SetPosition(Vec3(4.f * std::sin(a), p.y, 4.f * std::cos(a)));
    } else {
        // Swerve to the ball's right: press, then drag right a little every frame.
        float x = 200;
        Press(x);
        for (int i = 0; i < 120 && Count(p.start) == 0; ++i) {
            x += 4;
            Drag(x);
            Frames(1);
        }
        Release(x);
    }
    ASSERT_TRUE(RunUntil(p.start, 1, 3.f));
    EXPECT_TRUE(ball->movingThroughPipes);
    EXPECT_EQ(ball->gameObject()->layer(), platform::Layers::NameToLayer("NoCollision"));
    EXPECT_FALSE(ball->inputActive);
    ASSERT_TRUE(RunUntil(p.end, 1, 4.f));
    EXPECT_LT(IndexOf(p.start), IndexOf(p.end));
    if (std::string(p.end) == "HatchTransition.OnEndHatchTransition") {
        // The hatch ends the stage it sank through, after its own end.
        const auto ended = Of("Stage.OnStageEnded");
        ASSERT_FALSE(ended.empty());
        int last = -1;
        for (size_t i = 0; i < raised.size(); ++i)
            if (raised[i].event == "Stage.OnStageEnded") last = static_cast<int>(i);
        EXPECT_GT(last, IndexOf(p.end));
    }

    // Physics and steering are back once the ball's own exit (if any) is over.
    Seconds(2.f);
    ExpectFreePlay(ball);
    EXPECT_TRUE(ball->inputActive);
    // Two bounces on the same floor later, the bounce period is the normal one.
    const size_t bouncesBefore = Of("BallMovement.OnBallBounce").size();
    float last = -1, period = -1;
    const platform::Subscription s = Gloopa::BallMovement::OnBallBounce.Subscribe(&last, [&](Vec3) {
        const float now = platform::Time::time();
        if (last >= 0) period = now - last;
        last = now;
    });
    for (int i = 0; i < 600 && period < 0; ++i) Frames(1);

    EXPECT_GT(Of("BallMovement.OnBallBounce").size(), bouncesBefore);
    EXPECT_NEAR(period, 2.f * ball->jumpStartSpeed / ball->gravity, 0.05f);
    EXPECT_EQ(platform::Log::ErrorCount(), errorsBefore) << (logLines.empty() ? "" : logLines.back());
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, TransportLevelTest,
    ::testing::Values(Passage{"levels/pipes", "Pipe.OnPipeActivation", "Pipe.OnPipeDeactivation", true, 60.f,
                              -4.f},
                      Passage{"levels/jelly_machine", "JellyMachineTube.OnStartMovement",
                              "JellyMachineTube.OnEndMovement", true, 120.f, 3.f},
                      Passage{"levels/hatches", "HatchTransition.OnStartHatchTransition",
                              "HatchTransition.OnEndHatchTransition", true, 90.f, 2.f},
                      Passage{"levels/wall_holes", "WallHoleTransition.OnStartHoleTransition",
                              "WallHoleTransition.OnEndHoleTransition", false, 0.f, 0.f}),
    [](const auto& tp) { return std::string(std::strchr(tp.param.level, '/') + 1); });

}  // namespace
