// The ball: bounce height, swerve speeds, which contacts bounce, spikes,
// cushions, the intro fall cap, first bounces and transports.
#include "game/ball/ball_movement.h"

#include <algorithm>
#include <cmath>

#include "game/game_fixture.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/stage.h"
#include "platform/core/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using Gloopa::BallMovement;
using platform::Vec3;

// Builds the ball and its obstacles in code and lets the physics produce the contacts. The ball's
// events are recorded in SetUp, before a ball exists, so nothing it raises is missed and tests can
// compare counts and order.
class BallMovementTest : public game_testing::GameFixture {
  public:
    BallMovement* ball = nullptr;
    platform::Rigidbody* body = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        LoadNow("Test");
        Record(BallMovement::OnBallFirstBounce);
        Record(BallMovement::OnBallHitSpike);
        Record(BallMovement::OnBallHitCushion);
        Record(BallMovement::OnBallBounce);
        Record(BallMovement::OnBallLanding);
        Record(BallMovement::OnBallMove);
        Record(BallMovement::OnBallReset);
        Record(BallMovement::OnBallExitCushion);
    }

    // The body and collider are in place before BallMovement is added. The child named VisiblePart
    // is the one the transport test sees detached and given back. Without gravity the ball hangs
    // still, which isolates the steering from falling and contacts.
    BallMovement* MakeBall(Vec3 pos, bool gravity = true) {
        platform::SceneObject* o = world->CreateObject("Ball");
        o->SetTag("Player");
        o->transform()->SetPosition(pos);
        world->CreateObject("VisiblePart", o->transform());
        body = o->AddComponent<platform::Rigidbody>();
        body->useGravity = gravity;
        body->constraints = 112;  // no rolling
        o->AddComponent<platform::SphereCollider>()->radius = 0.5f;
        ball = o->AddComponent<BallMovement>();
        return ball;
    }
    /// A box whose top face is at `top` (before rotation), tagged as given.
    platform::SceneObject* Block(const std::string& tag, Vec3 centre, Vec3 size, Vec3 euler = Vec3(0)) {
        // The transform is placed at the centre given. A block of height 1 at y 0 has its top at
        // 0.5, so a ball of radius 0.5 rests on it with its centre at 1.
        platform::SceneObject* o = world->CreateObject(tag.empty() ? "Block" : tag);
        if (!tag.empty()) o->SetTag(tag);
        o->transform()->SetPosition(centre);
        o->transform()->SetEulerAngles(euler);
        o->AddComponent<platform::BoxCollider>()->size = size;
        return o;
    }
    float VerticalSpeed() const { return body->velocity().y; }
    // Event arguments are recorded as text. A missing argument throws here and fails the test
    // instead of reading out of range.
    float Number(const game_testing::Raised& r, size_t i) const { return std::stof(r.args.at(i)); }
};

TEST_F(BallMovementTest, PlatformBounceReachesTheSameHeightEachTime) {
    Block("Platform", {0, 0, 0}, {10, 1, 10});
    MakeBall({0, 3, 0});
    EXPECT_NEAR(ball->jumpStartSpeed, std::sqrt(2 * 9.8f * 5.5f), 1e-4f);
    std::vector<float> takeOffSpeeds;
    // Reads the speed inside the event, so it also pins that the upward velocity is already set
    // when listeners are told of the bounce.
    BallMovement::OnBallBounce.Add(this, [&](Vec3) { takeOffSpeeds.push_back(VerticalSpeed()); });

    float peak = -1e9f;
    float bounceY = 0;
    int bounces = 0;
    std::vector<float> peaks;
    // Six seconds give about three bounces: the first fall of 2 units takes 0.64 s, and each
    // flight up and back about 2.1 s.
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        const int now = Count("BallMovement.OnBallBounce");
        if (now != bounces) {
            // A flight's height is known only when the next bounce ends it. The fall before the
            // first bounce is skipped because it began at the drop height, not at a bounce.
            if (bounces > 0) peaks.push_back(peak - bounceY);
            bounces = now;
            bounceY = ball->transform()->position().y;
            peak = -1e9f;
        }
        peak = std::max(peak, ball->transform()->position().y);
    }
    // The listener captures a local vector by reference, so it has to go before the test returns.
    BallMovement::OnBallBounce.Remove(this);
    ASSERT_GE(bounces, 2);
    for (float v : takeOffSpeeds) EXPECT_NEAR(v, 10.3923f, 0.01f);
    for (float h : peaks) EXPECT_NEAR(h, 5.5f, 0.15f);
    // OnBallLanding is kept for contacts that do not bounce, such as the cushion's.
    EXPECT_EQ(Count("BallMovement.OnBallLanding"), 0);
}

struct SwerveCase {
    const char* name;
    bool invert;
    float dragPixels;  // one frame's drag after the press; 0 holds the finger still
    float expected;    // OnBallMove of that frame
};

// Shares the fixture's ball and recorded events, and runs the one test body once for each drag
// below.
class SwerveTest : public BallMovementTest, public ::testing::WithParamInterface<SwerveCase> {};

TEST_P(SwerveTest, LateralSpeedFollowsTheDrag) {
    const SwerveCase& c = GetParam();
    MakeBall({0, 5, 0}, false);
    ball->invertInputAxis = c.invert;
    Frames(1);
    // Steering starts switched off, and without this call the drag would raise no move event at
    // all.
    ball->ActivateInput();
    Press(270);
    Frames(1);  // the press frame only takes the reference point
    EXPECT_EQ(Count("BallMovement.OnBallMove"), 0);
    if (c.dragPixels != 0) Drag(270 + c.dragPixels);
    Frames(1);
    // A still finger raises the event as well, since holding keeps the ball creeping.
    ASSERT_EQ(Count("BallMovement.OnBallMove"), 1);
    EXPECT_NEAR(Number(Of("BallMovement.OnBallMove")[0], 0), c.expected, 1e-4f);
    // The swerve runs along the ball's right (+X here), vertical speed untouched.
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 0.f, 1e-4f);
    EXPECT_NEAR(VerticalSpeed(), 0.f, 1e-4f);
}

// The screen is 540 pixels wide, so a press at 270 is its middle and 54 pixels are a tenth of the
// width. The drag's share of the width times 350 gives the speed, limited to 15.
INSTANTIATE_TEST_SUITE_P(
    Drags, SwerveTest,
    ::testing::Values(SwerveCase{"StillFinger", true, 0, 0.1f},         // never below 0.1 while held
                      SwerveCase{"TenPercentClamped", true, 54, 15.f},  // 0.1 × 350 = 35 → 15
                      SwerveCase{"OnePercent", true, 5.4f, 3.5f},       // 0.01 × 350
                      SwerveCase{"LeftDrag", true, -5.4f, -3.5f},
                      SwerveCase{"NotInverted", false, 5.4f, -3.5f},
                      SwerveCase{"NotInvertedStill", false, 0, -0.1f}),  // sign(0) counts as +1
    [](const auto& tp) { return std::string(tp.param.name); });

// A finger moving at a steady speed swerves the ball at the same speed, and
// so the same distance over the same time, whatever the frame rate.
class FrameRateTest : public BallMovementTest, public ::testing::WithParamInterface<int> {};

// The drag per frame shrinks as the rate grows, so the speed must come from distance over time. At
// 30 frames a second a step is 10.8 pixels, or 0.02 of the width; without scaling by the frame
// time that would give 7 instead of 3.5.
TEST_P(FrameRateTest, SameDragSameSwerve) {
    const float dt = 1.f / static_cast<float>(GetParam());
    MakeBall({0, 5, 0}, false);
    world->Step(dt);
    ball->ActivateInput();
    Press(270);
    world->Step(dt);
    // 324 px/s is 5.4 px (1% of the width) per 1/60 s frame: 0.01 × 350 = 3.5 units/s.
    const int frames = GetParam() / 2;
    // The finger travels 162 pixels in the half second and ends at 432, still inside the screen at
    // each rate.
    float x = 270;
    for (int i = 0; i < frames; ++i) {
        x += 324.f * dt;
        Drag(x);
        world->Step(dt);
    }
    const auto moves = Of("BallMovement.OnBallMove");
    // Each dragged frame reports one move, and the press frame before them none.
    ASSERT_EQ(static_cast<int>(moves.size()), frames);
    for (const auto& m : moves) EXPECT_NEAR(Number(m, 0), 3.5f, 1e-3f);
    // Half a second of swerve, less up to one frame before the first drag counts.
    EXPECT_NEAR(ball->transform()->position().x, 3.5f * 0.5f, 0.2f);
}

// The three rates run 15, 30 and 60 frames for the same half second.
INSTANTIATE_TEST_SUITE_P(Fps, FrameRateTest, ::testing::Values(30, 60, 120));

TEST_F(BallMovementTest, ReleasingStopsTheSwerveEveryFrame) {
    MakeBall({0, 5, 0}, false);
    Frames(1);
    ball->ActivateInput();
    Press(270);
    Frames(1);
    Drag(300);
    Frames(1);
    // Makes sure there is a real swerve to stop; otherwise the zeros below would prove nothing.
    ASSERT_GT(body->velocity().x, 1.f);
    Release(300);
    Frames(1);  // release frame: reference only
    Frames(3);
    const auto moves = Of("BallMovement.OnBallMove");
    // One event comes from the drag and three from the frames after the release. The release frame
    // itself adds none, and the loop starts at 1 to pass over the drag.
    ASSERT_EQ(moves.size(), 4u);
    for (size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(Number(moves[i], 0), 0.f);
    EXPECT_EQ(body->velocity().x, 0.f);
    EXPECT_EQ(body->velocity().z, 0.f);
}

// The side the wall holes test is the last real swerve's: a finger held still
// after a swerve keeps it (it was +1 for any still finger).
TEST_F(BallMovementTest, AStillFingerKeepsTheLastSwerveSide) {
    MakeBall({0, 5, 0}, false);
    Frames(1);
    ball->ActivateInput();
    EXPECT_EQ(BallMovement::Side(), 0.f) << "no swerve yet";
    Press(270);
    Frames(1);
    Drag(250);
    Frames(1);
    EXPECT_EQ(BallMovement::Side(), -1.f);
    Frames(5);  // held still
    EXPECT_EQ(BallMovement::Side(), -1.f);
    EXPECT_LT(Number(Of("BallMovement.OnBallMove").back(), 0), 0.f) << "and creeps on the same way";
    // 260 is still left of the press point at 270 but right of the last position, 250. The side
    // therefore follows the latest movement, not the offset from where the finger went down.
    Drag(260);
    Frames(1);
    EXPECT_EQ(BallMovement::Side(), 1.f);
}

// ActivateInput is left out on purpose here: the finger goes down and moves 60 pixels, yet neither
// an event nor a sideways speed may result.
TEST_F(BallMovementTest, DragsDoNothingWhileSteeringIsOff) {
    MakeBall({0, 5, 0}, false);
    Press(270);
    Frames(1);
    Drag(330);
    Frames(3);
    EXPECT_EQ(Count("BallMovement.OnBallMove"), 0);
    EXPECT_EQ(body->velocity().x, 0.f);
}

struct NoBounceCase {
    const char* name;
    Vec3 blockEuler;
    Vec3 ballPos;
    Vec3 ballVelocity;
    bool gravity;
};

class NoBounceTest : public BallMovementTest, public ::testing::WithParamInterface<NoBounceCase> {};

TEST_P(NoBounceTest, ContactThatIsNotFromAboveNeitherBouncesNorLands) {
    const NoBounceCase& c = GetParam();
    Block("Platform", {0, 0, 0}, {6, 1, 6}, c.blockEuler);
    MakeBall(c.ballPos, c.gravity);
    // Arms the first bounce, so a contact wrongly taken as a landing would also show up as
    // OnBallFirstBounce.
    ball->SetupForFirstBounce(nullptr);
    Frames(1);
    body->SetVelocity(c.ballVelocity);
    // Long enough for the contact to happen. The side case covers 1.5 units at speed 6 in 0.25 s,
    // and the one from below 2 units in about 0.33 s.
    Seconds(1.5f);
    EXPECT_EQ(Count("BallMovement.OnBallBounce"), 0);
    EXPECT_EQ(Count("BallMovement.OnBallLanding"), 0);
    EXPECT_EQ(Count("BallMovement.OnBallFirstBounce"), 0);
}

INSTANTIATE_TEST_SUITE_P(Contacts, NoBounceTest,
                         ::testing::Values(NoBounceCase{"Slope30", {0, 0, 30}, {0, 4, 0}, {0, 0, 0}, true},
                                           NoBounceCase{"Side", {0, 0, 0}, {-5, 0, 0}, {6, 0, 0}, false},
                                           NoBounceCase{"Below", {0, 0, 0}, {0, -3, 0}, {0, 6, 0}, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// A cushion is a landing without a bounce. The reported speed must be the one before the contact
// took it away: a fall of 2 units gives about -6.26, while the ball is already at rest when the
// test looks.
TEST_F(BallMovementTest, CushionCancelsTheBounceAndReportsTheLanding) {
    Block("Cushion", {0, 0, 0}, {6, 1, 6});
    MakeBall({0, 3, 0});
    Seconds(1.5f);
    ASSERT_EQ(Count("BallMovement.OnBallHitCushion"), 1);
    ASSERT_EQ(Count("BallMovement.OnBallLanding"), 1);
    // Listeners hear of the cushion before the landing, so the order of the two events is part of
    // what is checked.
    EXPECT_LT(IndexOf("BallMovement.OnBallHitCushion"), IndexOf("BallMovement.OnBallLanding"));
    // Speed sampled before the contact: a fall of 2 units (centre from 3 to 1).
    EXPECT_NEAR(Number(Of("BallMovement.OnBallLanding")[0], 0), -std::sqrt(2 * 9.8f * 2.f), 0.3f);
    EXPECT_EQ(Count("BallMovement.OnBallBounce"), 0);
    EXPECT_NEAR(ball->transform()->position().y, 1.f, 0.05f);  // resting on it
    EXPECT_NEAR(VerticalSpeed(), 0.f, 0.05f);
}

struct SpikeCase {
    const char* name;
    Vec3 ballPos;
    Vec3 velocity;
    bool gravity;
};

class SpikeTest : public BallMovementTest, public ::testing::WithParamInterface<SpikeCase> {};

TEST_P(SpikeTest, SpikeFreezesTheBallWhereItIs) {
    const SpikeCase& c = GetParam();
    Block("Spike", {0, 0, 0}, {1, 1, 1});
    MakeBall(c.ballPos, c.gravity);
    // With the first bounce armed, the spike must neither bounce the ball nor use up the pending
    // first bounce.
    ball->SetupForFirstBounce(nullptr);
    Frames(1);
    body->SetVelocity(c.velocity);
    // Both cases reach the spike well within the second: the fall of 1 unit takes about 0.45 s and
    // the side approach 0.4 s.
    Seconds(1.f);
    ASSERT_EQ(Count("BallMovement.OnBallHitSpike"), 1);
    EXPECT_EQ(Count("BallMovement.OnBallBounce"), 0);
    EXPECT_EQ(Count("BallMovement.OnBallFirstBounce"), 0);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    const Vec3 frozen = ball->transform()->position();
    // Runs on after the freeze to show that no leftover speed or gravity moves the ball.
    Seconds(0.5f);
    EXPECT_NEAR(glm::length(ball->transform()->position() - frozen), 0.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Angles, SpikeTest,
                         ::testing::Values(SpikeCase{"FromAbove", {0, 2, 0}, {0, 0, 0}, true},
                                           SpikeCase{"FromSide", {-3, 0, 0}, {5, 0, 0}, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Until input is first activated the ball falls no faster than its own take-off speed.
TEST_F(BallMovementTest, FallSpeedIsCappedUntilTheFirstInputActivation) {
    MakeBall({0, 100, 0});
    float fastest = 0;
    // The 150 frames are 2.5 seconds, in which a free fall would reach 24.5. The cap near 10.4 is
    // therefore really met, and from 100 units up nothing is hit.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        // Falling speeds are negative, so the smallest value is the fastest fall.
        fastest = std::min(fastest, VerticalSpeed());
    }
    EXPECT_NEAR(fastest, -ball->jumpStartSpeed, 1e-3f);
    ball->ActivateInput();
    ASSERT_TRUE(ball->isIntroPlayed);
    // One more second of free fall adds 9.8 to the capped speed, giving about 20.2, clear of the
    // limit of about 15.4 tested below.
    Seconds(1.f);
    EXPECT_LT(VerticalSpeed(), -ball->jumpStartSpeed - 5.f);
}

TEST_F(BallMovementTest, FirstBounceOfAStageSwitchesSteeringOn) {
    Block("Platform", {0, 0, 0}, {10, 1, 10});
    MakeBall({0, 3, 0});
    // The ball listens to this event and arms its first bounce; nothing in the test calls
    // SetupForFirstBounce.
    Gloopa::Stage::OnStageStarted.Raise(nullptr);
    EXPECT_TRUE(ball->sendFirstBounce);
    Seconds(4.f);  // two bounces
    ASSERT_GE(Count("BallMovement.OnBallBounce"), 2);
    EXPECT_EQ(Count("BallMovement.OnBallFirstBounce"), 1);
    // The first-bounce event comes ahead of the ordinary one for the same contact, so steering can
    // be switched on before bounce listeners run.
    EXPECT_LT(IndexOf("BallMovement.OnBallFirstBounce"), IndexOf("BallMovement.OnBallBounce"));
    EXPECT_TRUE(ball->inputActive);
    EXPECT_TRUE(ball->isIntroPlayed);

    // A stage end mid-flight switches steering off until the next stage's first bounce.
    Gloopa::Stage::OnStageEnded.Raise(nullptr);
    EXPECT_FALSE(ball->inputActive);
    EXPECT_EQ(Count("BallMovement.OnBallReset"), 1);
    // A full flight takes about 2.1 s, so at least one more bounce falls in this time. It must not
    // switch steering back on, because no new stage has armed it.
    Seconds(2.5f);
    EXPECT_FALSE(ball->inputActive);
    EXPECT_EQ(Count("BallMovement.OnBallFirstBounce"), 1);
}

TEST_F(BallMovementTest, LevelEndBeforeTheFirstBounceKeepsSteeringOff) {
    auto* gm = world->CreateObject("GameplayManager")->AddComponent<Gloopa::GameplayManager>();
    // Set before the ball lands. The first bounce is still announced, but with the level over it
    // must leave steering off.
    gm->levelEnded = true;
    Block("Platform", {0, 0, 0}, {10, 1, 10});
    MakeBall({0, 3, 0});
    Gloopa::Stage::OnStageStarted.Raise(nullptr);
    Seconds(1.5f);
    EXPECT_EQ(Count("BallMovement.OnBallFirstBounce"), 1);
    EXPECT_FALSE(ball->inputActive);
}

TEST_F(BallMovementTest, TransportTakesTheBallAndGivesItBack) {
    Block("Platform", {0, 0, 0}, {10, 1, 10});
    MakeBall({0, 3, 0});
    Frames(1);
    platform::Transform* visible = ball->VisiblePart();
    ASSERT_NE(visible, nullptr);
    ball->SetMovingThroughPipes();
    EXPECT_EQ(ball->gameObject()->layer(), platform::Layers::NameToLayer("NoCollision"));
    EXPECT_TRUE(ball->movingThroughPipes);
    EXPECT_FALSE(body->useGravity);
    // While carried, the visible part has no parent, so it no longer follows the ball's transform.
    EXPECT_EQ(visible->parent(), nullptr);
    // Moved by script onto the platform: no contact is handled while carried.
    ball->transform()->SetPosition({0, 0.9f, 0});
    // At 0.9 the ball sits 0.1 into the platform, whose resting height is 1, so a contact would be
    // found if the ball still collided.
    Seconds(0.5f);
    EXPECT_EQ(Count("BallMovement.OnBallBounce"), 0);

    // Lifted clear of the platform before it is handed back, so the bounce at the end comes from a
    // new fall.
    ball->transform()->SetPosition({0, 3, 0});
    ball->EndMovingThroughPipes();
    EXPECT_EQ(ball->gameObject()->layer(), platform::Layers::NameToLayer("Default"));
    EXPECT_FALSE(ball->movingThroughPipes);
    EXPECT_TRUE(body->useGravity);
    // Steering was never activated in this test, so handing the ball back is what switches it on.
    EXPECT_TRUE(ball->inputActive);
    EXPECT_EQ(visible->parent(), ball->transform());
    // The visible part must sit exactly on the ball again, not merely be its child with an offset
    // left over from the ride.
    EXPECT_NEAR(glm::length(visible->position() - ball->transform()->position()), 0.f, 1e-4f);
    Seconds(1.5f);
    EXPECT_GE(Count("BallMovement.OnBallBounce"), 1);
}

}  // namespace
