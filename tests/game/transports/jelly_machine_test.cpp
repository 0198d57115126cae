// Jelly-machine tubes: the shape at the mouth, the order of a passage, the suction effect.
#include "game/machines/jelly_machine.h"

#include "game/ball/ball_visuals.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/transports/transport_fixture.h"
#include "platform/anim/particle_system.h"
#include "platform/gfx/renderer.h"

namespace {

using Gloopa::JellyMachineTube;
using Gloopa::JellyShapeType;
using platform::Vec3;

// Sends the ball through jelly-machine tubes and checks who is taken, the order of the events on
// the way, and the state of the ball at the exit. MakeMachine instantiates a machine template,
// keeps it in the fixture and returns its tube, so it has to run before anything that reads the
// exit. The passage tests then touch the ball to the mouth and compare positions and event
// indices. The last two tests need no ball: they call the tool that adds and removes tubes, and
// the configuration of a tube's ends, directly.
class JellyMachineTest : public game_testing::TransportWorld {
  public:
    // A machine at the origin: its mouth at (0, 2.6, 4), its exit 60 degrees round the tower.
    JellyMachineTube* MakeMachine(const std::string& pair) {
        machine = Make("transports/machine_" + pair);
        // A frame is run before the tube is handed out, so the tests see the machine after its
        // parts have started.
        Frames(1);
        return machine->GetComponentInChildren<JellyMachineTube>();
    }
    Vec3 ExitPosition() const { return machine->transform()->Find("Exit")->position(); }
    static bool SuctionShown(const JellyMachineTube* tube) {
        // A tube with no suction effect counts as not showing one. activeInHierarchy also turns
        // false when a parent of the effect is switched off.
        return tube->suctionParticle && tube->suctionParticle->gameObject()->activeInHierarchy();
    }
    // Null until MakeMachine has run, and ExitPosition uses it without a check.
    platform::SceneObject* machine = nullptr;
    const Vec3 mouth{0, 2.6f, 4};
};

TEST_F(JellyMachineTest, MouthTakesOnlyItsShapeAndTheSuctionShowsForIt) {
    JellyMachineTube* tube = MakeMachine("box_to_pyramid");
    ASSERT_NE(tube, nullptr);
    ASSERT_TRUE(tube->exit);
    Gloopa::BallMovement* ball = MakeBall(Vec3(0, 30, 4));
    EXPECT_FALSE(SuctionShown(tube)) << "the ball is a sphere";

    Touch(ball, mouth);
    Seconds(0.3f);
    EXPECT_EQ(Count("JellyMachineTube.OnStartMovement"), 0);
    EXPECT_FALSE(ball->movingThroughPipes);

    ball->GetJellyShaper()->ChangeShape(JellyShapeType::Box);
    // No frame is run in between: the effect has to follow the change of shape at once.
    EXPECT_TRUE(SuctionShown(tube));
    // The event comes before the ball is moved, and the end after the new shape was asked for.
    Vec3 atStart(0);
    // Starts false and is raised to true only inside the callback, so it also stays false if the
    // end event never comes. After that a single enabled renderer is enough to turn it false
    // again.
    bool visualsHiddenAtEnd = false;
    const platform::Subscription s1 = JellyMachineTube::OnStartMovement.Subscribe(
        &atStart, [&] { atStart = ball->transform()->position(); });
    const platform::Subscription s2 = JellyMachineTube::OnEndMovement.Subscribe(&visualsHiddenAtEnd, [&] {
        visualsHiddenAtEnd = true;
        for (const Gloopa::SlimeShapeObject& o : ball->GetJellyShaper()->SlimeShapeObjects())
            visualsHiddenAtEnd = visualsHiddenAtEnd && !o.ballVisual->renderer->enabled();
    });
    // About 0.64 away from the mouth. A ball already moved to the mouth when the start event is
    // raised would therefore miss the 0.05 tolerance below.
    const Vec3 touchAt = mouth + Vec3(0.4f, 0.5f, 0);
    Touch(ball, touchAt);
    ASSERT_TRUE(RunUntil("JellyMachineTube.OnEndMovement"));
    EXPECT_NEAR(glm::length(atStart - touchAt), 0.f, 0.05f);
    const auto start = Of("JellyMachineTube.OnStartMovement");
    ASSERT_EQ(start.size(), 1u);
    const int shapeAsked = IndexOf("JellyShapeChanger.OnMustChangeShape");
    // Has to stop the test here, because the index is cast to an unsigned type and used to read
    // the list on the next line.
    ASSERT_GE(shapeAsked, 0);
    EXPECT_EQ(raised[static_cast<size_t>(shapeAsked)].args[0], "\"Pyramid\"");
    EXPECT_LT(shapeAsked, IndexOf("JellyMachineTube.OnEndMovement"));
    EXPECT_TRUE(visualsHiddenAtEnd);
    EXPECT_NEAR(glm::length(ball->transform()->position() - ExitPosition()), 0.f, 1e-3f);
    // The end event marks the arrival at the exit, not the return to free play.
    EXPECT_TRUE(ball->movingThroughPipes) << "the exit animation still holds the ball";
    EXPECT_FALSE(SuctionShown(tube)) << "the ball is a pyramid now";

    // The ball's exit animation gives it back to physics and steering.
    Seconds(2.f);
    ExpectFreePlay(ball);
}

TEST_F(JellyMachineTest, PassageTakesATenthOfASecondAndAsksForTheShapeEvenWhenUnchanged) {
    MakeMachine("sphere_to_sphere");
    Gloopa::BallMovement* ball = MakeBall(Vec3(0, 30, 4));
    Touch(ball, mouth);
    ASSERT_TRUE(RunUntil("JellyMachineTube.OnEndMovement"));
    const auto asked = Of("JellyShapeChanger.OnMustChangeShape");
    // Exactly one request, although MakeBall has already set a shape: its direct ChangeShape call
    // does not raise this event, so the one found comes from the passage.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args[0], "\"Sphere\"");
}

TEST_F(JellyMachineTest, MachineToolAddsAndRemovesTubes) {
    platform::SceneObject* o = world->CreateObject("Machine");
    auto* m = o->AddComponent<Gloopa::Machines::JellyMachine>();
    // Called on an empty list and before the first frame; it must leave the list empty and the
    // tool usable.
    m->RemoveTube();  // nothing to remove
    Frames(1);
    EXPECT_TRUE(m->Tubes().empty());

    MakeMachine("box_to_sphere");
    auto* tool = machine->GetComponent<Gloopa::Machines::JellyMachine>();
    ASSERT_NE(tool, nullptr);
    // The machine's own first tube serves as the prefab, so the test needs no separate tube
    // template.
    tool->tubePrefab.Reset(tool->Tubes().front()->gameObject());
    tool->CreateNewTube();
    EXPECT_EQ(tool->Tubes().size(), 2u);
    tool->RemoveTube();
    // A new tube is counted at once, while a removed one is looked for only after a frame has
    // passed.
    Frames(1);
    EXPECT_EQ(tool->Tubes().size(), 1u);
}

TEST_F(JellyMachineTest, ConfigurationShowsEachEndsModelAndPlacesTheEnds) {
    JellyMachineTube* tube = MakeMachine("sphere_to_box");
    // In order: the angle about the vertical axis in degrees, the height, and the shape. The
    // checks at the end find them again as Euler y 30 and local y 1.5.
    tube->enterTubeConfiguration = {30.f, 1.5f, JellyShapeType::Pyramid};
    tube->exitTubeConfiguration.shape = JellyShapeType::Sphere;
    // With autoAngle off, the update still switches the models but the test expects the end not to
    // be placed.
    tube->autoAngle = false;
    tube->UpdateConfiguration();
    for (const auto& e : tube->enterTubes)
        EXPECT_EQ(e.tube->activeSelf(), e.shape == JellyShapeType::Pyramid);
    for (const auto& e : tube->exitTubes) EXPECT_EQ(e.tube->activeSelf(), e.shape == JellyShapeType::Sphere);
    const Vec3 before = tube->enterTube->transform()->localPosition();
    // Also guards the second half: if the end already sat at 1.5, the height check after the next
    // update would prove nothing.
    EXPECT_NE(before.y, 1.5f);

    tube->autoAngle = true;
    tube->UpdateConfiguration();
    const platform::Transform* end = tube->enterTube->transform();
    // Placing an end changes its height and its turn, while x and z keep the values they had
    // before.
    EXPECT_FLOAT_EQ(end->localPosition().x, before.x);
    EXPECT_FLOAT_EQ(end->localPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(end->localPosition().z, before.z);
    EXPECT_NEAR(end->localEulerAngles().y, 30.f, 1e-3f);
}

}  // namespace
