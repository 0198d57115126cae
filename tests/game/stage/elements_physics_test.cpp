// The real ball with real physics on the shipped element templates, laid on a
// ring of shipped tiles: the ball bounces on a closed door until a real button
// opens it, is held by a shape gate until a flask gives it the gate's shape,
// breaks a floor by bouncing on it, and carries debris into a sucker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/game_fixture.h"
#include "game/stage/debris.h"
#include "game/stage/debris_sucker.h"
#include "game/stage/floor_breakable.h"
#include "game/stage/shape_gates/jelly_balloon.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/stage/triggers/button.h"
#include "game/stage/triggers/door.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"

using namespace platform;
using namespace Gloopa;

namespace {

struct RingWorld : game_testing::GameFixture {
    SceneObject* ball = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Record(BallMovement::OnBallBounce);
        Record(Debris::OnCollected);
        Record(JellyBalloon::OnIncorrectShape);
    }
    SceneObject* Place(const std::string& name, float headingDeg) {
        std::string error;
        SceneObject* o = assets().InstantiateTemplate(*world, name, Vec3(0),
                                                      math::Euler(Vec3(0, headingDeg, 0)), nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    /// Tiles in every slot of a 12-slot ring but `open`, and the ball.
    void Build(int open) {
        for (int i = 0; i < 12; ++i)
            if (i != open) Place("stage/tile", static_cast<float>(i) * 30.f);
        std::string error;
        ball = assets().InstantiateTemplate(*world, "ball", Vec3(0, 4, 4), Quat(1, 0, 0, 0), nullptr, &error);
        ASSERT_NE(ball, nullptr) << error;
        Frames(1);
        ball->GetComponent<Rigidbody>()->SetUseGravity(true);
    }
    /// Puts the ball 3 units over the ring at a heading, at rest.
    void DropAt(float headingDeg) {
        const float a = headingDeg * 3.14159265f / 180.f;
        ball->transform()->SetPosition(Vec3(4.f * std::sin(a), 3.f, 4.f * std::cos(a)));
        ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    }
    float BallHeight() const { return ball->transform()->position().y; }
};

}  // namespace

TEST_F(RingWorld, ClosedDoorHoldsTheBallUntilARealButtonPressOpensIt) {
    world->BeginBuild();  // the door is wired before it wakes, as a scene file does
    SceneObject* doorObj = Place("elements/door", 0);
    SceneObject* buttonObj = Place("elements/button", 90);
    auto* door = doorObj->GetComponent<Door>();
    door->openTrigger.Reset(buttonObj->GetComponent<Gloopa::Button>());
    world->EndBuild();
    Build(0);

    DropAt(0);
    Seconds(4.f);
    EXPECT_GT(BallHeight(), 0.f) << "the closed door holds the ball";
    EXPECT_GE(Count("BallMovement.OnBallBounce"), 1) << "and the ball bounces on it";

    DropAt(90);
    Seconds(1.5f);
    EXPECT_TRUE(buttonObj->GetComponent<Gloopa::Button>()->Activated()) << "a real bounce pressed the button";
    EXPECT_EQ(door->timesOpened, 1);
    Seconds(1.f);  // the door slides away

    DropAt(0);
    Seconds(2.f);
    EXPECT_LT(BallHeight(), -3.f) << "the open door lets the ball through";
}

TEST_F(RingWorld, ShapeGateHoldsTheWrongShapeAndLetsTheBallThroughAfterTheFlask) {
    SceneObject* gate = Place("elements/shape_gate_box", 0);
    Place("pickups/flask_box", 150);
    Build(0);
    ASSERT_EQ(ball->GetComponent<JellyShaper>()->CurrentShape(), JellyShapeType::Sphere);

    DropAt(0);
    Seconds(3.f);
    EXPECT_GT(BallHeight(), 0.f) << "a sphere bounces on the box gate's lid";
    EXPECT_GT(Count("JellyBalloon.OnIncorrectShape"), 0) << "and pulls its wrong-shape face";

    DropAt(150);
    Seconds(1.5f);
    EXPECT_EQ(ball->GetComponent<JellyShaper>()->CurrentShape(), JellyShapeType::Box)
        << "the flask was taken";
    EXPECT_TRUE(gate->GetComponent<SlimeDoor>()->IsOpen());
    Seconds(0.5f);

    raised.clear();
    DropAt(0);
    Seconds(2.f);
    EXPECT_LT(BallHeight(), -3.f) << "a box drops through the box gate";
    EXPECT_EQ(Count("JellyBalloon.OnIncorrectShape"), 0);
}

TEST_F(RingWorld, RealBouncesBreakAFloorAndTheBallDropsThrough) {
    SceneObject* floorObj = Place("elements/breakable_floor", 0);
    auto* floor = floorObj->GetComponentInChildren<FloorBreakable>();
    floor->hitsToFall = 2;
    Build(0);

    DropAt(0);
    Seconds(1.2f);  // the first landing
    EXPECT_FALSE(floor->isBroken);
    EXPECT_EQ(floor->hitsToFall, 1);
    EXPECT_GT(BallHeight(), 0.f);
    Seconds(2.5f);  // the second landing breaks it
    EXPECT_TRUE(floor->isBroken);
    Seconds(2.5f);  // up from the breaking bounce and down through the gap
    EXPECT_LT(BallHeight(), -3.f) << "the ball falls through the broken floor";
    ASSERT_NE(FloorBreakable::FallenPiecesObj(), nullptr);
    EXPECT_EQ(FloorBreakable::FallenPiecesObj()->childCount(), 12);
    for (Transform* p : FloorBreakable::FallenPiecesObj()->children())
        EXPECT_LT(p->position().y, -1.f) << "the pieces fell";
}

TEST_F(RingWorld, BallCarriesRealDebrisIntoTheSuckerWhichActivates) {
    world->BeginBuild();
    SceneObject* pieceObj = Place("elements/debris", 0);
    SceneObject* suckerObj = Place("elements/debris_sucker", 120);
    auto* sucker = suckerObj->GetComponent<DebrisSucker>();
    auto* piece = pieceObj->GetComponentInChildren<Debris>();
    sucker->stageDebris.emplace_back(piece);
    world->EndBuild();
    Build(-1);

    DropAt(0);
    Seconds(1.2f);
    EXPECT_EQ(Count("Debris.OnCollected"), 1);
    ASSERT_TRUE(piece->collected);
    EXPECT_TRUE(piece->transform()->IsChildOf(ball->transform())) << "the ball carries the piece";

    DropAt(120);
    Seconds(2.5f);
    EXPECT_TRUE(piece->sucked) << "the carried piece met the intake";
    EXPECT_EQ(piece->transform()->parent(), sucker->transform());
    EXPECT_FALSE(piece->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(sucker->meter->fillAmount, 1.f);
    EXPECT_TRUE(sucker->Activated());
}
