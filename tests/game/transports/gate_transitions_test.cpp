// Hatches and wall holes: who they let through, the fixed sink, the gate's re-arm.
#include <algorithm>
#include <cmath>

#include "game/stage/shape_gates/slime_door.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/transport_fixture.h"
#include "game/transports/wall_hole_transition.h"

namespace {

using Gloopa::JellyShapeType;
using platform::Vec3;

// Runs a ball through hatches and wall holes, which let it pass only when its shape fits, and for
// a wall hole only when it also swerves to the right side. The tests place the ball with Touch,
// step frames, and read the recorded events and the simulated clock. WallHoleTest sets up one hole
// and one ball for its tests. Event counts add up over a whole test, so the expected numbers are
// totals and the order of the arrivals matters.
class GateTransitionTest : public game_testing::TransportWorld {};

TEST_F(GateTransitionTest, HatchAlwaysSinksSevenUnitsAfterTheDrawIn) {
    platform::SceneObject* hatch = Make("transports/hatch_box");
    auto* h = hatch->GetComponentInChildren<Gloopa::HatchTransition>();
    ASSERT_NE(h, nullptr);
    h->offsetExitPos = 3.f;  // authored values are replaced on start
    // These are set before MakeBall runs the first frame. If they were used, the sink would take 3
    // / 2 = 1.5 s and end 3 units down, so the checks for 1 s and 7 units below tell the two cases
    // apart.
    h->tubeSpeed = 2.f;
    const Vec3 centre = h->transform()->position();
    Gloopa::BallMovement* ball = MakeBall(Vec3(0, 30, 4), JellyShapeType::Sphere);

    Touch(ball, centre + Vec3(0.3f, 1.0f, 0));
    Seconds(1.f);
    EXPECT_EQ(Count("HatchTransition.OnStartHatchTransition"), 0) << "a sphere bounces on a box hatch";
    EXPECT_FALSE(ball->movingThroughPipes);

    ball->GetJellyShaper()->ChangeShape(JellyShapeType::Box);
    float drawInDistance = -1, startedAt = 0, endedAt = 0;
    const platform::Subscription s1 =
        Gloopa::HatchTransition::OnStartHatchTransition.Subscribe(&drawInDistance, [&] {
            // Measured inside the callback, because the sink has moved the ball on by the time
            // RunUntil returns. It takes the visible part, since the jelly is drawn in first while
            // the body stays at the entry point.
            drawInDistance = glm::length(ball->VisiblePart()->position() - centre);
            startedAt = platform::Time::time();
        });
    const platform::Subscription s2 = Gloopa::HatchTransition::OnEndHatchTransition.Subscribe(
        &endedAt, [&] { endedAt = platform::Time::time(); });
    const Vec3 entry = centre + Vec3(0.3f, 1.0f, 0);
    Touch(ball, entry);
    EXPECT_TRUE(ball->movingThroughPipes);
    EXPECT_EQ(Count("HatchTransition.OnStartHatchTransition"), 0)
        << "not before the jelly reached the centre";
    EXPECT_NEAR(glm::length(ball->transform()->position() - entry), 0.f, 1e-3f) << "the body waits";
    ASSERT_TRUE(RunUntil("HatchTransition.OnEndHatchTransition"));
    // An arrival radius of 0.2 plus one frame's step at 7 units/s, about 0.32 at 60 frames a
    // second. The entry point is about 1.04 from the centre, so a start without any draw-in would
    // fail.
    EXPECT_LE(drawInDistance, 0.2f + 7.f * kFrame);
    // Both times fall on whole frames, hence the slack of two and a half frames.
    EXPECT_NEAR(endedAt - startedAt, 1.f, 2.5f * kFrame) << "7 units at 7 units/s";
    EXPECT_NEAR(ball->transform()->position().y, centre.y - 7.f, 0.25f);
    ExpectFreePlay(ball);
}

class WallHoleTest : public game_testing::TransportWorld {
  public:
    // A LEFT box hole at the origin: entry (0.95, 2.6, 4), exit (-1.9, 2.6, 4).
    void SetUp() override {
        // The base has to come first: it loads the scene that the hole and the ball are created
        // in, and starts recording the events.
        TransportWorld::SetUp();
        Make("transports/wall_hole_box");
        ball = MakeBall(Vec3(30, 2.6f, 4), JellyShapeType::Box);
    }
    // The side is set before the move, so it already holds when the trigger sees the ball enter.
    // The approach point lies 0.4 to the right of the entry point (1.35 against 0.95).
    void Arrive(float side) {
        ball->side = side;
        Touch(ball, approach);
    }
    Gloopa::BallMovement* ball = nullptr;
    const Vec3 approach{1.35f, 2.6f, 4};
    const Vec3 exitPoint{-1.9f, 2.6f, 4};
};

TEST_F(WallHoleTest, OnlyTheMatchingSideAndShapeGoThrough) {
    struct Row {
        const char* name;
        float side;
        JellyShapeType shape;
        bool taken;
    };
    // The row that is taken must stay last: the counts are not cleared between rows, so a refused
    // row after it would find 1 instead of 0.
    const Row rows[] = {{"swerving the other way", -1.f, JellyShapeType::Box, false},
                        {"not swerving yet", 0.f, JellyShapeType::Box, false},
                        {"wrong shape", 1.f, JellyShapeType::Pyramid, false},
                        {"matching side and shape", 1.f, JellyShapeType::Box, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ball->GetJellyShaper()->ChangeShape(r.shape);
        Arrive(r.side);
        Seconds(0.1f);
        EXPECT_EQ(Count("WallHoleTransition.OnStartHoleTransition"), r.taken ? 1 : 0);
    }
    ASSERT_TRUE(RunUntil("WallHoleTransition.OnEndHoleTransition"));
    // An arrival radius of 0.2 plus one frame's step at 5 units/s.
    EXPECT_LE(glm::length(ball->transform()->position() - exitPoint), 0.2f + 5.f * kFrame);
    ExpectFreePlay(ball);
}

TEST_F(WallHoleTest, GateStaysClosedUntilHalfASecondAfterThePassage) {
    Arrive(1.f);
    ASSERT_TRUE(RunUntil("WallHoleTransition.OnEndHoleTransition"));
    const float endedAt = platform::Time::time();
    auto* door = world->FindObjectOfType<Gloopa::SlimeDoor>();
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->Active());
    // Touch runs four frames, two away and two in place, so the ball enters the trigger while the
    // gate is still closed.
    Arrive(1.f);  // about 0.07 s after the end
    EXPECT_EQ(Count("WallHoleTransition.OnStartHoleTransition"), 1);
    // The ball stays in the hole's trigger: it is taken as the gate frees.
    ASSERT_TRUE(RunUntil("WallHoleTransition.OnStartHoleTransition", 2, 1.f));
    // The one-second limit on the wait above bounds the re-arm from the other side. One frame of
    // slack covers times that fall on whole frames.
    EXPECT_GE(platform::Time::time() - endedAt, 0.5f - kFrame);
}

// A ball of the right shape that comes in the wrong way is refused once per
// stay (the wall shakes, OnHoleRefused for the sound) and goes through as soon
// as the player swerves the right way, without leaving the trigger.
TEST_F(WallHoleTest, ARefusedBallGoesThroughOnceItSwervesTheRightWayWhileItStays) {
    // The fixture does not record this event, so it has to be added before the first arrival.
    Record(Gloopa::WallHoleTransition::OnHoleRefused);
    auto* hole = world->FindObjectOfType<Gloopa::WallHoleTransition>();
    ASSERT_NE(hole, nullptr);
    platform::Transform* panel = hole->transform()->parent()->Find("Wall/Panel");
    ASSERT_NE(panel, nullptr);
    // Taken before the refusal, since the shake moves the panel away from this position.
    const Vec3 rest = panel->localPosition();
    Arrive(-1.f);
    EXPECT_EQ(Count("WallHoleTransition.OnHoleRefused"), 1);
    float reach = 0;
    for (int i = 0; i < 30; ++i) {
        // Sampled before each frame is run, so a shake that began during Arrive counts from its
        // current offset.
        reach = std::max(reach, std::fabs(panel->localPosition().x - rest.x));
        Frames(1);
    }
    EXPECT_GT(reach, 0.03f) << "the wall shakes";
    // The comparison is exact: a remainder left by each shake would add up over many refusals.
    EXPECT_EQ(panel->localPosition(), rest) << "and settles back";
    EXPECT_EQ(Count("WallHoleTransition.OnHoleRefused"), 1) << "once per stay";
    EXPECT_EQ(Count("WallHoleTransition.OnStartHoleTransition"), 0);

    // Only the side changes and the ball is not moved, so the passage has to start from the stay
    // in the trigger, not from a new entry.
    ball->side = 1.f;  // the player swerves towards the hole
    Frames(2);
    EXPECT_EQ(Count("WallHoleTransition.OnStartHoleTransition"), 1);

    // Not swerving at all (no side yet) is no refusal.
    ASSERT_TRUE(RunUntil("WallHoleTransition.OnEndHoleTransition"));
    // Longer than the half second the gate stays closed, so the next arrival meets an open gate
    // and the missing refusal is down to side 0 alone.
    Seconds(0.6f);
    Arrive(0.f);
    EXPECT_EQ(Count("WallHoleTransition.OnHoleRefused"), 1);
}

}  // namespace
