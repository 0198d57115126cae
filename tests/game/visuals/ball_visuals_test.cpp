/*
 * Raises the game's static events by hand and checks how a ball's three visuals answer through
 * animator states, materials, parents and active flags. The fixture builds one ball from the
 * authored template and keeps its parts in parallel lists indexed by shape. A test raises an
 * event, steps frames only where an animation or a timer needs them, then reads the result. A
 * check placed right after a raise therefore also demands that the handler acts at once. Log lines
 * left at the end fail the test.
 */
#include "game/ball/ball_visuals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ball/ball_movement.h"
#include "game/ball/eyes_reactions.h"
#include "game/ball/jelly_shaper.h"
#include "game/game_fixture.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/stage/debris.h"
#include "game/stage/gameplay_manager.h"
#include "game/stage/shape_gates/jelly_balloon.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/wall_hole_transition.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/assets/asset_database.h"
#include "platform/gfx/material.h"
#include "platform/gfx/renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace platform;
using namespace Gloopa;

namespace {

// The order must match the JellyShapeType values: SetUp finds a child by the name at index i and
// registers it with i cast to the enum.
const char* const kShapeNames[] = {"Sphere", "Box", "Pyramid"};

// A ball as the level scenes carry it: body, movement and shaper in code, and
// the authored visible part (one visual per shape, jelly and eyes controllers).
struct VisualsWorld : game_testing::GameFixture {
    SceneObject* ball = nullptr;
    JellyShaper* shaper = nullptr;
    Rigidbody* body = nullptr;
    // Entry i of visuals, jelly and eyes belongs to the same shape, kShapeNames[i]. The eyes
    // animator sits on the visual's face object, not on the visual itself.
    std::vector<BallVisuals*> visuals;
    std::vector<Animator*> jelly;
    std::vector<Animator*> eyes;

    // The ball is put together between BeginBuild and EndBuild, so the shaper's list and the test
    // colours are complete when the build ends. Only then is the ball moved and stepped.
    void SetUp() override {
        GameFixture::SetUp();
        AssetDatabase db(std::string(GLOOPA_SOURCE_DIR) + "/assets");
        world->BeginBuild();
        ball = world->CreateObject("Ball");
        ball->SetTag("Player");
        body = ball->AddComponent<Rigidbody>();
        // Without gravity the ball stays where a test puts it, and a velocity set by hand is still
        // the same a frame later.
        body->useGravity = false;
        ball->AddComponent<SphereCollider>();
        shaper = ball->AddComponent<JellyShaper>();
        std::string error;
        SceneObject* part = db.InstantiateTemplate(*world, "ball_visible_part", ball->transform(), &error);
        ASSERT_NE(part, nullptr) << error;
        part->SetName("VisiblePart");
        ball->AddComponent<BallMovement>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* o = part->transform()->Find(kShapeNames[i])->gameObject();
            auto* v = o->GetComponent<BallVisuals>();
            ASSERT_NE(v, nullptr) << kShapeNames[i];
            // Nine different channel values, so that a colour written to the wrong property, such
            // as shadow into rim, cannot pass the spike test.
            v->mainColorWhenDead = {0.1f, 0.2f, 0.3f, 1};
            v->shadowColorWhenDead = {0.4f, 0.5f, 0.6f, 1};
            v->rimColorWhenDead = {0.7f, 0.8f, 0.9f, 1};
            visuals.push_back(v);
            jelly.push_back(o->GetComponent<Animator>());
            eyes.push_back(v->face->GetComponent<Animator>());
            // ChangeShape needs these entries to know which object and visual stand for a shape.
            shaper->slimeShapeObjects.push_back({static_cast<JellyShapeType>(i), o, v});
        }
        world->EndBuild();
        ball->transform()->SetPosition({0, 5, -4});
        Frames(2);
    }

    void TearDown() override {
        // Checked before the base class tears down, so a test whose own expectations all hold
        // still fails if something was logged.
        for (const std::string& line : logLines)
            ADD_FAILURE() << "unexpected log line: " << line;  // e.g. a parameter the controller lacks
        GameFixture::TearDown();
    }

    // Steps until the layer-0 state of `a` is `state`; false after `limit` frames.
    bool FramesUntilState(Animator* a, const std::string& state, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            if (a->CurrentStateName(0) == state) return true;
            Frames(1);
        }
        return a->CurrentStateName(0) == state;
    }
};

}  // namespace

// The first two visuals take the hit while the third is inactive and serves as the control.
// Colours, parent and playback are read with no frame in between, so the handler has to finish
// them during Raise.
TEST_F(VisualsWorld, SpikeHitFlattensRecoloursAndLeavesTheDeathEffectBehind) {
    visuals[2]->gameObject()->SetActive(false);  // a visual whose animator is off takes no part
    // Taken before the event, because detaching the effect must not shift it in the world.
    const Vec3 fxWhere = visuals[0]->deathFX->transform()->position();
    BallMovement::OnBallHitSpike.Raise(ball->transform()->position());

    for (int i = 0; i < 2; ++i) {
        ParticleSystem* fx = visuals[i]->deathFX.Get();
        EXPECT_EQ(fx->transform()->parent(), nullptr) << kShapeNames[i];
        EXPECT_TRUE(fx->isPlaying());
        const Material& m = visuals[i]->renderer->material;
        EXPECT_EQ(m.GetColor(jelly_props::kMain), Color(0.1f, 0.2f, 0.3f, 1));
        EXPECT_EQ(m.GetColor(jelly_props::kShadow), Color(0.4f, 0.5f, 0.6f, 1));
        EXPECT_EQ(m.GetColor(jelly_props::kRim), Color(0.7f, 0.8f, 0.9f, 1));
    }
    EXPECT_LT(glm::length(visuals[0]->deathFX->transform()->position() - fxWhere), 1e-4f)
        << "it plays where it was";
    // Lifts the ball by 4, from y 5 to y 9. An effect still parented to the visual would move
    // along and miss the 1e-4 tolerance.
    ball->transform()->SetPosition({0, 9, -4});
    Frames(1);
    EXPECT_LT(glm::length(visuals[0]->deathFX->transform()->position() - fxWhere), 1e-4f)
        << "and no longer follows the ball";

    // "Die" enters the flattening and "Die2" holds it: both were set.
    EXPECT_TRUE(FramesUntilState(jelly[0], "Dead"));
    // Read in the very frame in which the jelly reaches its state, so the eyes may not lag behind.
    EXPECT_EQ(eyes[0]->CurrentStateName(0), "Dead");
    EXPECT_LT(jelly[0]->transform()->localScale().y, 0.5f) << "flattened";

    // The control must be untouched in all three respects: effect still attached, not playing, and
    // main colour not the dead one.
    ParticleSystem* skipped = visuals[2]->deathFX.Get();
    EXPECT_EQ(skipped->transform()->parent(), visuals[2]->transform());
    EXPECT_FALSE(skipped->isPlaying());
    EXPECT_NE(visuals[2]->renderer->material.GetColor(jelly_props::kMain), Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(VisualsWorld, LeavingACushionPlaysTheWobbleFromItsStart) {
    BallMovement::OnBallBounce.Raise(ball->transform()->position());
    ASSERT_TRUE(FramesUntilState(jelly[0], "Squash"));
    // Takes the bounce a few frames further, so that the next event interrupts a running
    // animation.
    Frames(3);
    BallMovement::OnBallExitCushion.Raise();
    EXPECT_EQ(jelly[0]->CurrentStateName(0), "Jelly_Round_Moviment");
    // No frame has passed since the event. A normalized time under 0.05 shows that the state began
    // at its start instead of taking over the progress of the one it replaced.
    EXPECT_LT(jelly[0]->CurrentStateNormalizedTime(0), 0.05f);
    EXPECT_TRUE(FramesUntilState(jelly[0], "Idle")) << "the wobble settles back";
}

TEST_F(VisualsWorld, PassagesSetTheirPoseParameterAndTheLeanLayerWeight) {
    struct Case {
        std::function<void()> raise;
        const char* parameter;
        bool value;
        float weight;  // layer 1 weight afterwards
    };
    // The order matters, because parameters and weights persist from one case to the next. Each
    // start event is followed by its end event, which has to undo it: the hatch sets StagePassed
    // and weight 0, then clears it and restores weight 1. The balloon and tube cases expect that
    // weight of 1 to remain.
    const std::vector<Case> cases = {
        {[] { HatchTransition::OnStartHatchTransition.Raise(); }, "StagePassed", true, 0},
        {[] { HatchTransition::OnEndHatchTransition.Raise(); }, "StagePassed", false, 1},
        {[] { WallHoleTransition::OnStartHoleTransition.Raise(); }, "EnterWall", true, 0},
        {[] { WallHoleTransition::OnEndHoleTransition.Raise(); }, "EnterWall", false, 1},
        {[] { JellyBalloon::OnIncorrectShape.Raise(); }, "IncorrectBalloon", true, 1},
        {[] { JellyBalloon::OnExitBalloonArea.Raise(); }, "IncorrectBalloon", false, 1},
        {[] { JellyMachineTube::OnStartMovement.Raise(); }, "Suction", true, 1},
    };
    for (const Case& c : cases) {
        c.raise();
        // All three visuals must follow, not just the one of the ball's current shape.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(jelly[i]->GetBool(c.parameter), c.value) << c.parameter << " on " << kShapeNames[i];
            EXPECT_FLOAT_EQ(jelly[i]->GetLayerWeight(1), c.weight) << c.parameter;
        }
    }
}

TEST_F(VisualsWorld, SpeedsReachTheirParameters) {
    // The sign is kept: falling at 6 gives a downSpeed of -6, and the swerve of -2.5 arrives
    // unchanged as sideSpeed.
    body->SetVelocity({0, -6, 0});
    BallMovement::OnBallMove.Raise(-2.5f);
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(jelly[i]->GetFloat("downSpeed"), -6.f, 1e-3f);
        EXPECT_FLOAT_EQ(jelly[i]->GetFloat("sideSpeed"), -2.5f);
    }
    EXPECT_TRUE(FramesUntilState(jelly[0], "Stretch")) << "a fast fall stretches the jelly";
    // Reaching the state is only the start of the stretch; the scale needs some time in it to grow
    // past 1.1.
    Seconds(0.3f);
    EXPECT_GT(jelly[0]->transform()->localScale().y, 1.1f);
}

// The ball has not changed shape, so index 0 is the current one. The start event sets Suction on
// all three, and the end event splits them: the others clear it immediately, the current shape
// after a delay.
TEST_F(VisualsWorld, EndOfTubeRunsTheExitAnimationOnlyOnTheCurrentShape) {
    Record(BallVisuals::OnEndedExitTube);
    JellyMachineTube::OnStartMovement.Raise();
    JellyMachineTube::OnEndMovement.Raise();
    EXPECT_FALSE(jelly[1]->GetBool("Suction")) << "another shape's visual clears the suction at once";
    EXPECT_FALSE(jelly[2]->GetBool("Suction"));
    EXPECT_TRUE(jelly[0]->GetBool("Suction")) << "the ball's own shape waits a second";

    // Brackets the one second delay: at 0.9 s the suction must still be on, and 0.2 s later, at
    // 1.1 s, it must be off.
    Seconds(0.9f);
    EXPECT_TRUE(jelly[0]->GetBool("Suction"));
    Seconds(0.2f);
    EXPECT_FALSE(jelly[0]->GetBool("Suction"));
    // The lean layer stays at weight 0 during the exit animation and returns to 1 when
    // OnEndedExitTube has been raised.
    EXPECT_FLOAT_EQ(jelly[0]->GetLayerWeight(1), 0.f);
    EXPECT_TRUE(FramesUntilState(jelly[0], "ExitTube", 5));
    EXPECT_NE(jelly[1]->CurrentStateName(0), "ExitTube");

    // The authored animation ends by handing the ball back.
    for (int i = 0; i < 120 && Count("BallVisuals.OnEndedExitTube") == 0; ++i) Frames(1);
    EXPECT_EQ(Count("BallVisuals.OnEndedExitTube"), 1);
    EXPECT_FLOAT_EQ(jelly[0]->GetLayerWeight(1), 1.f);
}

TEST_F(VisualsWorld, WinJumpsOnlyWhereTheAnimatorIsActive) {
    visuals[1]->gameObject()->SetActive(false);
    GameplayManager::OnLevelEnded.Raise();
    EXPECT_TRUE(FramesUntilState(jelly[0], "Win", 5));
    // Switched back on before the check, since a trigger kept while inactive would show only once
    // the animator runs again.
    visuals[1]->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_NE(jelly[1]->CurrentStateName(0), "Win") << "the inactive visual got no trigger";
    EXPECT_TRUE(FramesUntilState(jelly[0], "WinIdle"));
}

TEST_F(VisualsWorld, DebrisIsCarriedToItsOwnPointOnTheSurface) {
    auto piece = [&](Vec3 where) {
        Transform* t = world->CreateObject("Debris")->transform();
        t->SetPosition(where);
        return t;
    };
    // The jelly's own wobble would move the pieces with it; hold the visuals still.
    for (Animator* a : jelly) {
        a->SetEnabled(false);
        a->transform()->SetLocalScale(Vec3(1));
        a->transform()->SetLocalPosition(Vec3(0));
        a->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
    }
    // This piece starts 5 units from the ball at (0, 5, -4): 3 across and 4 down. That leaves it
    // visibly under way when its distance is measured.
    Transform* first = piece({3, 1, -4});
    Debris::OnCollected.Raise(first);
    // The second piece is collected six frames into the first one's flight, so both journeys
    // overlap and neither may disturb the other.
    Frames(6);
    Transform* second = piece({-3, 2, -4});
    Debris::OnCollected.Raise(second);

    // Every visual re-parents in turn; the last subscribed one keeps both.
    BallVisuals* owner = visuals[2];
    EXPECT_EQ(first->parent(), owner->transform());
    EXPECT_EQ(second->parent(), owner->transform());
    const float firstAt = glm::length(first->position() - owner->transform()->position());
    EXPECT_GT(firstAt, owner->radius + 0.1f) << "still on its way";

    // Pieces that headed for a world position fixed at pickup would now miss the surface; their
    // target has to move with the ball.
    ball->transform()->SetPosition({1, 4, -4});  // the ball moves meanwhile
    // The second piece was collected last and has had no frame yet, so a full collectTime plus a
    // margin covers both.
    Seconds(owner->collectTime + 0.1f);
    for (Transform* t : {first, second})
        EXPECT_NEAR(glm::length(t->position() - owner->transform()->position()), owner->radius, 1e-3f);
    EXPECT_GT(glm::length(first->position() - second->position()), 1e-3f) << "each piece has its own point";

    // An unchanged local position after the ball moves means that parenting alone carries the
    // piece.
    const Vec3 local = first->localPosition();
    ball->transform()->SetPosition({-2, 1, -4});
    Frames(1);
    EXPECT_LT(glm::length(first->localPosition() - local), 1e-4f) << "it rides with the ball";
}

TEST_F(VisualsWorld, ShapeChangeShowsOneVisualWithItsFaceAndTrail) {
    // Takes effect without a frame. The body is switched through its renderer, while face and
    // trail are switched as whole objects, hence the two kinds of check below.
    shaper->ChangeShape(JellyShapeType::Box);
    for (int i = 0; i < 3; ++i) {
        const bool on = i == 1;
        EXPECT_EQ(visuals[i]->renderer->enabled(), on) << kShapeNames[i];
        EXPECT_EQ(visuals[i]->face->activeSelf(), on);
        EXPECT_EQ(visuals[i]->trail->activeSelf(), on);
    }
}
