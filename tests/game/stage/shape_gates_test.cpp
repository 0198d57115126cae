// Shape doors and the balloon over the ball, through the shipped shape gate
// and ball templates.
#include <gtest/gtest.h>

#include <string>

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/game_fixture.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/stage/shape_gates/jelly_balloon.h"
#include "game/stage/shape_gates/slime_door.h"
#include "game/transports/hatch_transition.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"

using namespace platform;
using namespace Gloopa;

namespace {

// Sets gates and a ball from the templates into one world, so that doors and balloon react to the
// same jelly. Tests drive them in two ways: directly, through ChangeShape() and Collide(), or by
// running frames so that the balloon's own probe looks for gates. The balloon's signals are
// recorded from SetUp on and pile up while frames run, so a test clears raised before it counts.
struct GateWorld : game_testing::GameFixture {
    SceneObject* ball = nullptr;
    JellyShaper* shaper = nullptr;
    JellyBalloon* balloon = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Record(JellyBalloon::OnIncorrectShape);
        Record(JellyBalloon::OnExitBalloonArea);
    }
    SlimeDoor* Gate(const std::string& shape, Vec3 at = Vec3(0, -10, 0)) {
        std::string error;
        SceneObject* g = assets().InstantiateTemplate(*world, "elements/shape_gate_" + shape, at,
                                                      Quat(1, 0, 0, 0), nullptr, &error);
        // A non-fatal check, since gtest's fatal ones need a function returning void. A failed
        // load therefore hands back null along with the error text.
        EXPECT_NE(g, nullptr) << error;
        return g ? g->GetComponent<SlimeDoor>() : nullptr;
    }
    void Ball(JellyShapeType start) {
        std::string error;
        // The starting shape is set before EndBuild(), so the jelly is complete with its shape
        // when the build closes and doors can react to that shape without a later change.
        world->BeginBuild();
        ball =
            assets().InstantiateTemplate(*world, "ball", Vec3(0, 30, 0), Quat(1, 0, 0, 0), nullptr, &error);
        ASSERT_NE(ball, nullptr) << error;
        shaper = ball->GetComponent<JellyShaper>();
        shaper->currentShape = start;
        world->EndBuild();
        balloon = ball->GetComponentInChildren<JellyBalloon>();
        // A fatal failure leaves only this helper, not the test that called it.
        ASSERT_NE(balloon, nullptr);
    }
    static bool LidOpen(const SlimeDoor* d) { return d->anim->GetBool("Open"); }
    bool BalloonShown() const { return balloon->visual->activeSelf(); }
    // Joins the names of all visible icons. Two icons shown together give a longer string and none
    // gives an empty one, so comparing with a single name also proves that no other icon is on.
    std::string IconShown() const {
        std::string shown;
        for (const SlimeShapeObject& e : balloon->slimeShapeBubble)
            if (e.Object->activeSelf()) shown += TraceName(e.SlimeShape);
        return shown;
    }
};

}  // namespace

TEST_F(GateWorld, DoorFollowsTheJellysShapeFromItsStartOn) {
    SlimeDoor* box = Gate("box");
    SlimeDoor* sphere = Gate("sphere");
    ASSERT_TRUE(box && sphere);
    EXPECT_EQ(box->ShapeToEnter(), JellyShapeType::Box);
    EXPECT_TRUE(box->Active());
    SceneObject* fx = box->openedVFX.Get();
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->activeSelf());

    // Made after both gates, so the doors are already there when the jelly appears in its starting
    // shape.
    Ball(JellyShapeType::Sphere);
    Frames(1);
    EXPECT_TRUE(LidOpen(sphere)) << "a jelly that starts in the door's shape opens it at once";
    EXPECT_FALSE(LidOpen(box));
    EXPECT_TRUE(fx->activeSelf()) << "closing shows the effect too, even before any opening";

    struct Step {
        JellyShapeType shape;
        bool boxOpen, sphereOpen;
    };
    // Lid states carry over from step to step. The repeated Box must leave the open door open, and
    // Pyramid, which fits neither gate, must close the one that was open.
    for (Step s : {Step{JellyShapeType::Box, true, false}, Step{JellyShapeType::Box, true, false},
                   Step{JellyShapeType::Pyramid, false, false}, Step{JellyShapeType::Sphere, false, true}}) {
        shaper->ChangeShape(s.shape);
        EXPECT_EQ(LidOpen(box), s.boxOpen);
        // The door's own state and the animator flag behind LidOpen() have to agree after each
        // change.
        EXPECT_EQ(box->IsOpen(), s.boxOpen);
        EXPECT_EQ(LidOpen(sphere), s.sphereOpen);
    }
}

TEST_F(GateWorld, BalloonShowsTheWantedShapeAndSignalsOnlyAWrongOne) {
    SlimeDoor* gate = Gate("pyramid");
    // The gate stands at y = -10 and the ball at y = 30, far out of the probe's reach, so the
    // balloon stays hidden until Collide() is called by hand.
    Ball(JellyShapeType::Sphere);
    Frames(2);
    EXPECT_FALSE(BalloonShown());
    EXPECT_GT(Count("JellyBalloon.OnExitBalloonArea"), 0) << "nothing in range: the exit signal repeats";

    auto* sensor = gate->GetComponent<Collider>();
    // Drops the exit signals gathered during the two frames, so that the counts below belong to
    // the direct call alone.
    raised.clear();
    balloon->Collide(sensor);
    EXPECT_TRUE(BalloonShown());
    EXPECT_EQ(IconShown(), "Pyramid");
    EXPECT_EQ(Count("JellyBalloon.OnIncorrectShape"), 1);

    // The icon names the shape the gate wants, not the jelly's own, so it stays Pyramid after the
    // change; only the signal stops.
    shaper->ChangeShape(JellyShapeType::Pyramid);
    raised.clear();
    balloon->Collide(sensor);
    EXPECT_TRUE(BalloonShown());
    EXPECT_EQ(IconShown(), "Pyramid");
    EXPECT_EQ(Count("JellyBalloon.OnIncorrectShape"), 0) << "the right shape pulls no face";

    // A collider without a shape door neither shows nor hides the balloon.
    balloon->Deactivate();
    SceneObject* plain = world->CreateObject("Wall");
    auto* wall = plain->AddComponent<BoxCollider>();
    balloon->Collide(wall);
    EXPECT_FALSE(BalloonShown());
}

TEST_F(GateWorld, BalloonInRangeOfARealGateRepeatsItsSignalEveryStepAndHidesForTransports) {
    SlimeDoor* gate = Gate("box", Vec3(0, 28, -4));  // the ball sits at (0, 30, 0), the sensor within reach
    ASSERT_NE(gate, nullptr);
    Ball(JellyShapeType::Sphere);
    Frames(1);
    raised.clear();
    Frames(6);  // 0.1 s: five physics steps
    EXPECT_TRUE(BalloonShown());
    EXPECT_EQ(IconShown(), "Box");
    // The signal comes once per physics step rather than once per frame: six frames, five signals.
    EXPECT_EQ(Count("JellyBalloon.OnIncorrectShape"), 5);
    EXPECT_EQ(Count("JellyBalloon.OnExitBalloonArea"), 0) << "the probe finds the gate";

    // No frames run between these events and their checks, so the balloon must hide and come back
    // in the event handlers themselves.
    HatchTransition::OnStartHatchTransition.Raise();
    EXPECT_FALSE(BalloonShown());
    HatchTransition::OnEndHatchTransition.Raise();
    EXPECT_TRUE(BalloonShown());

    // Travelling through a transport, a door in range shows nothing.
    balloon->Deactivate();
    BallMovement::Instance()->SetMovingThroughPipesFlag(true);
    raised.clear();
    // Three frames cover several physics steps, enough for the gate in range to have signalled if
    // the flag did not hold it back.
    Frames(3);
    EXPECT_FALSE(BalloonShown());
    EXPECT_EQ(Count("JellyBalloon.OnIncorrectShape"), 0);
    JellyMachineTube::OnStartMovement.Raise();  // no crash, stays hidden
    EXPECT_FALSE(BalloonShown());
}
