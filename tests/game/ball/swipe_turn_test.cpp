// How far one swipe turns the ball around the tower, with the shipped ball in
// a shipped level: a full-width swipe (edge to edge in half a second, a brisk
// swipe) takes the ball about half way round, so a hole on the far side is one
// swipe away.
#include <cmath>

#include "game/ball/ball_movement.h"
#include "game/shipped_scenes_fixture.h"
#include "game/stage/stage.h"
#include "platform/core/world.h"

namespace {

using Gloopa::BallMovement;

class SwipeTurnTest : public game_testing::ShippedScenesFixture {
  public:
    float Heading() {
        const platform::Vec3 axis = world->FindWithTag("MainPivot")->transform()->position();
        const platform::Vec3 p = BallMovement::Instance()->transform()->position();
        return std::atan2(p.x - axis.x, p.z - axis.z) * 57.29578f;
    }
};

TEST_F(SwipeTurnTest, AFullWidthSwipeTurnsTheBallAboutHalfWayRound) {
    Record(BallMovement::OnBallFirstBounce);
    Record(Gloopa::Stage::OnStageEnded);
    LoadNow("Level2");
    world->input().Tap(platform::Key::Space);
    for (int i = 0; i < 600 && Count("BallMovement.OnBallFirstBounce") == 0; ++i) Frames(1);
    ASSERT_EQ(Count("BallMovement.OnBallFirstBounce"), 1);

    const float width = world->input().screenSize().x;
    // Leftwards: away from the first stage's hole, over solid tiles all the way.
    const float y = world->input().screenSize().y * 0.3f;
    const float start = Heading();
    world->input().Press({width - 1, y});
    Frames(1);
    float turned = 0, last = start;
    const int frames = 30;
    for (int i = 1; i <= frames; ++i) {
        world->input().Drag({width - 1 - (width - 2) * i / frames, y});
        Frames(1);
        float d = Heading() - last;
        d -= 360.f * std::round(d / 360.f);
        turned += d;
        last = Heading();
    }
    world->input().Release({1, y});
    Frames(2);
    float d = Heading() - last;
    d -= 360.f * std::round(d / 360.f);
    turned += d;
    EXPECT_EQ(Count("Stage.OnStageEnded"), 0) << "the ball stayed on the stage";
    RecordProperty("degrees", std::to_string(std::fabs(turned)));
    std::printf("a full-width swipe in 0.5 s turns the ball %.1f degrees\n", std::fabs(turned));
    EXPECT_NEAR(std::fabs(turned), 180.f, 20.f);
}

}  // namespace
