// Pipes: the run's timing, chains handing the ball on, and what a pipe ignores.
#include "game/transports/pipe.h"

#include <cmath>

#include "game/transports/pipe_path.h"
#include "game/transports/transport_fixture.h"
#include "platform/core/time.h"

namespace {

using Gloopa::Pipe;
using Gloopa::PipePath;
using platform::Vec3;

class PipeTest : public game_testing::TransportWorld {
  public:
    Pipe* MakePipe(const std::string& kind, Vec3 at, std::vector<Vec3> points) {
        platform::SceneObject* o = Make("transports/pipe_" + kind, at);
        o->GetComponent<PipePath>()->points = std::move(points);
        return o->GetComponent<Pipe>();
    }
};

TEST_F(PipeTest, PathOfLengthTenTakesTwoSecondsAtTheDefaultSpeed) {
    Pipe* pipe = MakePipe("entrance", Vec3(0, 2, 0), {Vec3(0), Vec3(10, 0, 0)});
    pipe->isExitPipe = true;
    EXPECT_FLOAT_EQ(pipe->flowSpeed, 5.f);
    // The entrance announces itself before it takes the ball.
    Pipe* activeAtActivation = reinterpret_cast<Pipe*>(1);
    float startedAt = -1, endedAt = -1;
    const platform::Subscription onStart = Pipe::OnPipeActivation.Subscribe(&startedAt, [&] {
        activeAtActivation = Pipe::CurrentActivePipe();
        startedAt = platform::Time::time();
    });
    const platform::Subscription onEnd =
        Pipe::OnPipeDeactivation.Subscribe(&endedAt, [&] { endedAt = platform::Time::time(); });

    // The ball is already on the curve's start: no approach, it flows from the first frame.
    Gloopa::BallMovement* ball = MakeBall(Vec3(0, 2, 0));
    ASSERT_TRUE(RunUntil("Pipe.OnPipeActivation"));
    EXPECT_EQ(activeAtActivation, nullptr);
    EXPECT_EQ(Pipe::CurrentActivePipe(), pipe);
    EXPECT_TRUE(ball->movingThroughPipes);
    Frames(30);
    EXPECT_NEAR(ball->transform()->position().x, 2.5f, 0.2f) << "half a second at 5 units/s";
    ASSERT_TRUE(RunUntil("Pipe.OnPipeDeactivation"));
    EXPECT_NEAR(endedAt - startedAt, 2.f, 2.5f * kFrame);
    EXPECT_NEAR(glm::length(ball->transform()->position() - Vec3(10, 2, 0)), 0.f, 1e-3f);
    ExpectFreePlay(ball);
}

TEST_F(PipeTest, ChainHandsTheBallOnAndTheCutShortExitStillLetsGo) {
    // An exit pipe whose curve runs through the trigger of a plain pipe further on.
    Pipe* first = MakePipe("entrance", Vec3(0, 2, 0), {Vec3(0), Vec3(10, 0, 0)});
    first->isExitPipe = true;
    Pipe* second = MakePipe("middle", Vec3(4, 2, 0), {Vec3(0), Vec3(0, 0, 3)});
    Gloopa::BallMovement* ball = MakeBall(Vec3(0, 2, 0));
    ASSERT_TRUE(RunUntil("Pipe.OnPipeDeactivation"));
    EXPECT_EQ(Pipe::CurrentActivePipe(), second) << "the later pipe took the ball";
    EXPECT_LT(ball->transform()->position().x, 4.5f) << "the first run ended where it was cut";
    // The plain pipe carries on along its own curve (the exit already gave the ball its physics back).
    Seconds(0.4f);
    const Vec3 carried = ball->transform()->position();
    EXPECT_NEAR(carried.x, 4.f, 1e-3f);
    EXPECT_GT(carried.z, 1.f);
    Seconds(1.5f);
    EXPECT_EQ(Count("Pipe.OnPipeActivation"), 1);
    EXPECT_EQ(Count("Pipe.OnPipeDeactivation"), 1) << "a pipe with neither flag announces nothing";

    // Touching the pipe that last took the ball again starts nothing: it falls through.
    Touch(ball, Vec3(4, 2, 0));
    Seconds(0.5f);
    EXPECT_LT(ball->transform()->position().y, 1.f);
    EXPECT_NEAR(ball->transform()->position().z, 0.f, 1e-3f);
}

TEST_F(PipeTest, EntranceDrawsTheBallThroughItsMouthOntoTheCurve) {
    // Mouth at the pipe's position, curve starting 2 units above it; the ball comes in from the side.
    Pipe* pipe = MakePipe("entrance", Vec3(0, 2, 0), {Vec3(0, 2, 0), Vec3(0, 2, 5)});
    pipe->isExitPipe = true;
    Gloopa::BallMovement* ball = MakeBall(Vec3(20, 2, 0));
    Touch(ball, Vec3(0.6f, 2, 0));
    ASSERT_EQ(Count("Pipe.OnPipeActivation"), 1);
    // Approach: (0.6 + 2) / 5 = 0.52 s; midway the quadratic curve passes near the mouth.
    Seconds(0.26f);
    const Vec3 mid = ball->transform()->position();
    EXPECT_LT(mid.x, 0.3f);
    EXPECT_GT(mid.y, 2.2f);
    ASSERT_TRUE(RunUntil("Pipe.OnPipeDeactivation"));
    EXPECT_NEAR(glm::length(ball->transform()->position() - Vec3(0, 4, 5)), 0.f, 1e-3f);
}

TEST_F(PipeTest, OnlyThePlayerIsCarried) {
    MakePipe("entrance", Vec3(0, 2, 0), {Vec3(0), Vec3(10, 0, 0)});
    Gloopa::BallMovement* ball = MakeBall(Vec3(30, 2, 0));
    ball->gameObject()->SetTag("Untagged");
    Touch(ball, Vec3(0, 2, 0));
    Seconds(0.5f);
    EXPECT_EQ(Count("Pipe.OnPipeActivation"), 0);
    EXPECT_EQ(Pipe::CurrentActivePipe(), nullptr);
    EXPECT_FALSE(ball->movingThroughPipes);
}

}  // namespace
