// Steering through the window layer: SDL finger events, as a phone delivers
// them, go through SdlInput and the world's input to the ball of a shipped
// level. The finger that started the drag steers, by its id; another finger
// resting on the screen neither steers nor stops it.
#include <SDL.h>

#include <cmath>
#include <vector>

#include "game/ball/ball_movement.h"
#include "game/shipped_scenes_fixture.h"
#include "platform/window/sdl_input.h"

namespace {

using Gloopa::BallMovement;

class FingerSteeringTest : public game_testing::ShippedScenesFixture {
  public:
    platform::SdlInput sdl;

    void SetUp() override {
        ShippedScenesFixture::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        const platform::Vec2 screen = world->input().screenSize();
        sdl.SetSizes(screen, screen);
        Record(BallMovement::OnBallFirstBounce);
        LoadNow("Level2");
        world->input().Tap(platform::Key::Space);  // the start screen
        for (int i = 0; i < 600 && Count("BallMovement.OnBallFirstBounce") == 0; ++i) Frames(1);
        ASSERT_EQ(Count("BallMovement.OnBallFirstBounce"), 1);
        ASSERT_TRUE(BallMovement::Instance()->inputActive);
    }
    void TearDown() override {
        SDL_Quit();
        ShippedScenesFixture::TearDown();
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = 0.7f;
        return e;
    }
    /// One frame with these SDL events; the swerve speeds the ball announced in it.
    std::vector<float> Frame(std::vector<SDL_Event> events) {
        for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.Feed(e, world->input(), false, false);
        std::vector<float> moves;
        const platform::Subscription s =
            BallMovement::OnBallMove.Subscribe(&moves, [&moves](float v) { moves.push_back(v); });
        Frames(1);
        return moves;
    }
    /// Drags a finger over a few frames; true when every frame swerved the ball.
    bool Drags(SDL_FingerID id, float from, float to) {
        bool all = true;
        for (int i = 1; i <= 4; ++i) {
            const std::vector<float> m = Frame({Finger(SDL_FINGERMOTION, id, from + (to - from) * i / 4.f)});
            all = all && !m.empty() && std::fabs(m.back()) > 0.1f;
        }
        return all;
    }
};

TEST_F(FingerSteeringTest, ASecondFingerRestingOnTheScreenNeitherSteersNorStopsSteering) {
    Frame({Finger(SDL_FINGERDOWN, 101, 0.3f)});
    EXPECT_TRUE(Drags(101, 0.3f, 0.4f)) << "one finger steers";
    Frame({Finger(SDL_FINGERDOWN, 202, 0.8f)});
    EXPECT_TRUE(Drags(101, 0.4f, 0.5f)) << "the first finger still steers with a second one down";
    EXPECT_FALSE(Drags(202, 0.8f, 0.95f)) << "the resting finger does not steer";

    Frame({Finger(SDL_FINGERUP, 101, 0.5f)});
    EXPECT_FALSE(Drags(202, 0.95f, 0.7f)) << "nor does it take over when the first one lifts";
    // The first finger presses again while the second still rests.
    Frame({Finger(SDL_FINGERDOWN, 303, 0.5f)});
    EXPECT_TRUE(Drags(303, 0.5f, 0.3f)) << "a new press steers again";
    const std::vector<float> m = Frame({Finger(SDL_FINGERMOTION, 303, 0.2f)});
    ASSERT_FALSE(m.empty());
    EXPECT_LT(m.back() * Frame({Finger(SDL_FINGERMOTION, 303, 0.3f)}).back(), 0.f)
        << "its own direction, not the resting finger's";
}

}  // namespace
