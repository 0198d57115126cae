#pragma once
// A world with the project's layers and the shipped templates, an empty scene
// named "Test" and the ball template in it, for the transports' own rules.
#include <string>

#include "game/ball/ball_movement.h"
#include "game/ball/jelly_shaper.h"
#include "game/game_fixture.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/pipe.h"
#include "game/transports/wall_hole_transition.h"
#include "platform/anim/animator_controller.h"
#include "platform/assets/asset_database.h"
#include "platform/physics/rigidbody.h"

namespace game_testing {

class TransportWorld : public GameFixture {
  public:
    void SetUp() override {
        GameFixture::SetUp();
        platform::anim::ControllerLibrary::Get().SetFolder(std::string(GLOOPA_SOURCE_DIR) +
                                                           "/assets/animators");
        Gloopa::Pipe::ResetCurrentActivePipeForTests();
        LoadNow("Test");
        Record(Gloopa::Pipe::OnPipeActivation);
        Record(Gloopa::Pipe::OnPipeDeactivation);
        Record(Gloopa::JellyMachineTube::OnStartMovement);
        Record(Gloopa::JellyMachineTube::OnEndMovement);
        Record(Gloopa::JellyShapeChanger::OnMustChangeShape);
        Record(Gloopa::HatchTransition::OnStartHatchTransition);
        Record(Gloopa::HatchTransition::OnEndHatchTransition);
        Record(Gloopa::WallHoleTransition::OnStartHoleTransition);
        Record(Gloopa::WallHoleTransition::OnEndHoleTransition);
    }
    void TearDown() override {
        Gloopa::Pipe::ResetCurrentActivePipeForTests();
        GameFixture::TearDown();
    }

    platform::SceneObject* Make(const std::string& name, platform::Vec3 at = platform::Vec3(0)) {
        std::string error;
        platform::SceneObject* o =
            assets().InstantiateTemplate(*world, name, at, platform::Quat(1, 0, 0, 0), nullptr, &error);
        EXPECT_NE(o, nullptr) << name << ": " << error;
        return o;
    }
    /// The ball template, hanging where it is put (its gravity is off until the start screen closes).
    Gloopa::BallMovement* MakeBall(platform::Vec3 at,
                                   Gloopa::JellyShapeType shape = Gloopa::JellyShapeType::Sphere) {
        platform::SceneObject* o = Make("ball", at);
        Frames(1);
        o->GetComponent<Gloopa::JellyShaper>()->ChangeShape(shape);
        return o->GetComponent<Gloopa::BallMovement>();
    }
    /// Moves the ball well away and then to `at`, so that triggers there see it enter.
    void Touch(Gloopa::BallMovement* ball, platform::Vec3 at) {
        ball->transform()->SetPosition(at + platform::Vec3(0, 40, 0));
        Frames(2);
        ball->transform()->SetPosition(at);
        Frames(2);
    }
    /// Frames until `event` has been raised `times` times (false after `limit` seconds).
    bool RunUntil(const std::string& event, int times = 1, float limit = 6.f) {
        for (int i = 0; i < static_cast<int>(limit / kFrame) && Count(event) < times; ++i) Frames(1);
        return Count(event) >= times;
    }
    /// The ball is back in free play: on its layer, simulated, steerable.
    static void ExpectFreePlay(const Gloopa::BallMovement* ball) {
        EXPECT_FALSE(ball->movingThroughPipes);
        EXPECT_EQ(ball->gameObject()->layer(), platform::Layers::NameToLayer("Default"));
        ASSERT_TRUE(ball->rb);
        EXPECT_TRUE(ball->rb->useGravity);
        EXPECT_FALSE(ball->rb->isKinematic);
        EXPECT_EQ(ball->VisiblePart()->parent(), ball->transform());
    }
};

}  // namespace game_testing
