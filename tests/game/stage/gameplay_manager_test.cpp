// The gameplay manager: current stage, pivot, floor views, passed stages
// switched off, the win raised once and the spike death relayed.
#include "game/stage/gameplay_manager.h"

#include "game/ball/ball_movement.h"
#include "game/game_fixture.h"
#include "game/progress/level.h"
#include "game/stage/collectable.h"
#include "game/stage/stage.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/pipe.h"
#include "platform/physics/position_constraint.h"

namespace {

using Gloopa::BallMovement;
using Gloopa::GameplayManager;
using Gloopa::Stage;
using platform::Vec3;

// Builds a three-stage level in code and drives the manager by ending stages and raising the
// ball's static events directly, then reads the result from the pivot, the cameras and the
// recorded events. SetUp registers the scene builder, loads it, runs one frame and only then
// starts recording, so event counts leave out whatever loading raised. The pointers it fills stay
// null until that load. The order of cams gives the view numbers: 0 low, 1 second floor, 2 third
// floor, 3 jelly machine.
class GameplayManagerTest : public game_testing::GameFixture {
  public:
    GameplayManager* gm = nullptr;
    std::vector<Stage*> stages;
    platform::Transform* ball = nullptr;
    platform::Transform* pivot = nullptr;
    platform::PositionConstraint* constraint = nullptr;
    std::vector<platform::SceneObject*> cams;  // low, second, third, jelly machine

    void SetUp() override {
        GameFixture::SetUp();
        scenes["Test"] = [this](platform::World& w, platform::Scene& s) {
            platform::SceneObject* p = w.CreateObjectIn(s, "Pivot");
            p->SetTag("MainPivot");
            p->transform()->SetPosition(Vec3(0, 4, 0));
            constraint = p->AddComponent<platform::PositionConstraint>();
            // Starts inactive, so a constraint found active after a passed stage must have been
            // switched on by the manager.
            constraint->constraintActive = false;
            pivot = p->transform();
            for (const char* n : {"Low", "Second", "Third", "JellyMachine"}) {
                platform::SceneObject* c = w.CreateObjectIn(s, n, pivot);
                // cams is empty only on the first round, so the low view alone starts active and
                // ActiveView() begins at 0.
                c->SetActive(cams.empty());
                cams.push_back(c);
            }
            // The offset sets this camera apart from the others, which the jelly-machine test
            // needs: a copied position could not be told from an unmoved one if both cameras stood
            // on the pivot.
            cams[1]->transform()->SetLocalPosition(Vec3(0, 6, -13));
            platform::SceneObject* level = w.CreateObjectIn(s, "Level");
            for (int i = 0; i < 3; ++i) {
                platform::SceneObject* o =
                    w.CreateObjectIn(s, "Stage" + std::to_string(i + 1), level->transform());
                // Heights are 0, -8 and -16. The expected pivot height and the bounce heights of
                // the floor tests build on the -8 of the second stage.
                o->transform()->SetPosition(Vec3(0, -8.f * i, 0));
                auto* st = o->AddComponent<Stage>();
                st->isEndStage = i == 2;
                stages.push_back(st);
            }
            level->AddComponent<Gloopa::Level>();
            platform::SceneObject* b = w.CreateObjectIn(s, "Ball");
            b->transform()->SetPosition(Vec3(0, 4, -4));
            b->AddComponent<BallMovement>();
            ball = b->transform();
            gm = w.CreateObjectIn(s, "GameplayManager")->AddComponent<GameplayManager>();
            gm->lowCamera.Reset(cams[0]);
            gm->secondFloorCamera.Reset(cams[1]);
            gm->thirdFloorCamera.Reset(cams[2]);
            gm->jellyMachineCamera.Reset(cams[3]);
            // Both thresholds count from the height of the current stage, not from world zero. On
            // the second stage, at -8, the second-floor view begins at y = -5 and the third-floor
            // view at y = -2.
            gm->secondFloorHeight = 3;
            gm->thirdFloorHeight = 6;
        };
        LoadNow("Test");
        Frames(1);
        Record(GameplayManager::OnLevelEnded);
        Record(GameplayManager::OnLevelEndedCurrency);
        Record(GameplayManager::OnBallHitSpike);
    }
    /// Index of the single active view, -1 when not exactly one is active.
    int ActiveView() const {
        int found = -1;
        for (size_t i = 0; i < cams.size(); ++i)
            if (cams[i]->activeSelf()) {
                // A second active camera gives -1 as well, so a switch that turns one view on
                // without turning the old one off fails the test.
                if (found >= 0) return -1;
                found = static_cast<int>(i);
            }
        return found;
    }
    /// The ball leaves stage i downwards.
    void PassStage(int i) {
        // StageEnded() ends a stage only when the ball is below its height, so the ball has to be
        // moved first: to y = -1 for stage index 0, to y = -9 for index 1.
        ball->SetPosition(Vec3(0, stages[static_cast<size_t>(i)]->stageHeight() - 1, -4));
        stages[static_cast<size_t>(i)]->StageEnded();
    }
};

TEST_F(GameplayManagerTest, TracksTheCurrentStageAndThePivot) {
    EXPECT_EQ(GameplayManager::Instance(), gm);
    // The builder never hands the pivot to the manager, so this shows that the manager finds it by
    // itself.
    EXPECT_EQ(gm->pivot.Get(), pivot);
    stages[0]->StageStarted();
    EXPECT_EQ(GameplayManager::CurrentStage(), stages[0]);

    PassStage(0);  // which starts stage 2 at once
    EXPECT_TRUE(constraint->constraintActive);
    EXPECT_EQ(GameplayManager::CurrentStage(), stages[1]);

    // x and z are moved off zero so that the check below can tell a change of height from a jump
    // to the stage's own position.
    pivot->SetPosition(Vec3(1, -3, 2));
    BallMovement::OnBallFirstBounce.Raise();
    EXPECT_FALSE(constraint->constraintActive);
    EXPECT_EQ(pivot->position(), Vec3(1, -8, 2));  // height only
    // A first bounce wins only on the end stage; the second of three stages must leave the level
    // running.
    EXPECT_EQ(Count("GameplayManager.OnLevelEnded"), 0);
}

// With no current stage there is no height to move the pivot to, so it keeps its y = 4 while the
// constraint is still released.
TEST_F(GameplayManagerTest, FirstBounceWithoutStageOnlyReleasesThePivot) {
    constraint->constraintActive = true;
    BallMovement::OnBallFirstBounce.Raise();
    EXPECT_FALSE(constraint->constraintActive);
    EXPECT_EQ(pivot->position(), Vec3(0, 4, 0));
}

struct PassCase {
    const char* name;
    // Zero-based index into stages; 2 is the end stage.
    int stage;
    bool spikeFirst;
    // Expected state 0.6 s after the stage was passed: true when its object has become inactive.
    bool switchedOff;
};

class StagePassedTest : public GameplayManagerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(StagePassedTest, PassedStageIsSwitchedOffAfterTheDelay) {
    const PassCase& c = GetParam();
    // Raised before the stage starts, so the case also shows that starting a stage does not wipe
    // out the spike death.
    if (c.spikeFirst) BallMovement::OnBallHitSpike.Raise(Vec3(0));
    stages[static_cast<size_t>(c.stage)]->StageStarted();
    PassStage(c.stage);
    // The end stage has no successor, hence no current stage. The condition also keeps the index
    // c.stage + 1 inside the three-element list.
    EXPECT_EQ(GameplayManager::CurrentStage(),
              c.stage == 2 ? nullptr : stages[static_cast<size_t>(c.stage) + 1]);
    // The two waits bracket the delay: after 0.4 s the stage must still be there, after 0.6 s in
    // total a plainly passed stage must be off.
    Seconds(0.4f);
    EXPECT_TRUE(stages[static_cast<size_t>(c.stage)]->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(!stages[static_cast<size_t>(c.stage)]->gameObject()->activeSelf(), c.switchedOff);
}

INSTANTIATE_TEST_SUITE_P(Cases, StagePassedTest,
                         ::testing::Values(PassCase{"Plain", 0, false, true},
                                           PassCase{"AfterSpike", 0, true, false},
                                           PassCase{"EndStage", 2, false, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct ViewCase {
    // Added to the second stage's -8 to get the world height of the event; 5.99 gives y = -2.01,
    // just short of the third-floor view.
    float heightAboveStage;
    int view;
};

class FloorViewTest : public GameplayManagerTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(FloorViewTest, BounceHeightPicksTheView) {
    const ViewCase& c = GetParam();
    // The second stage is used because its height is not zero. A rule that compared world heights
    // would see y = -2 for a ball 6 above the stage and wrongly pick the low view.
    stages[1]->StageStarted();
    // Landing and bounce are separate events with different arguments, and both have to lead to
    // the same choice of view.
    for (bool landing : {false, true}) {
        gm->ChangeToJellyMachineCamera();  // any other view; the rule must switch from it
        const Vec3 at(0, -8 + c.heightAboveStage, -4);
        if (landing)
            BallMovement::OnBallLanding.Raise(-3.f, at);
        else
            BallMovement::OnBallBounce.Raise(at);
        EXPECT_EQ(ActiveView(), c.view) << (landing ? "landing" : "bounce");
    }
}

// A threshold belongs to the higher view: 2.99 stays low while exactly 3 is second floor, and
// exactly 6 is third floor. A ball below its stage gets the low view.
INSTANTIATE_TEST_SUITE_P(Thresholds, FloorViewTest,
                         ::testing::Values(ViewCase{0.5f, 0}, ViewCase{2.99f, 0}, ViewCase{3.f, 1},
                                           ViewCase{5.99f, 1}, ViewCase{6.f, 2}, ViewCase{20.f, 2},
                                           ViewCase{-2.f, 0}));

TEST_F(GameplayManagerTest, ViewsStayWithoutACurrentStage) {
    // Ten units up would be the third-floor view on a stage at height 0, so staying at view 0
    // shows that the rule is skipped without a stage.
    BallMovement::OnBallBounce.Raise(Vec3(0, 10, -4));
    EXPECT_EQ(ActiveView(), 0);
}

TEST_F(GameplayManagerTest, JellyMachineViewTakesOverTheEnabledFloorView) {
    // Makes the camera with the offset the enabled one, so the equal positions below prove that
    // the jelly-machine camera was moved to it.
    gm->ChangeToSecondFloorCamera();
    Gloopa::HatchTransition::OnStartHatchTransition.Raise();
    EXPECT_EQ(ActiveView(), 3);
    EXPECT_EQ(cams[3]->transform()->position(), cams[1]->transform()->position());
    Gloopa::HatchTransition::OnEndHatchTransition.Raise();
    // The end of the transition selects the low view, not the second-floor view that was on before
    // it.
    EXPECT_EQ(ActiveView(), 0);

    // With no floor view enabled the jelly-machine camera does not move.
    cams[0]->SetActive(false);
    const Vec3 before = cams[3]->transform()->position();
    gm->ChangeToJellyMachineCamera();
    EXPECT_EQ(ActiveView(), 3);
    EXPECT_EQ(cams[3]->transform()->position(), before);
}

TEST_F(GameplayManagerTest, WinIsRaisedOnceWithTheCoins) {
    Gloopa::Collectable::OnCollectableCollected.Raise(2);
    Gloopa::Collectable::OnCollectableCollected.Raise(3);
    stages[2]->StageStarted();
    BallMovement::OnBallFirstBounce.Raise();
    // The second bounce on the same end stage is there to provoke a duplicate win; the counts
    // below must stay at 1.
    BallMovement::OnBallFirstBounce.Raise();
    EXPECT_TRUE(GameplayManager::LevelEnded());
    // Fatal checks, because the code further down reads entry 0 of the recorded events.
    ASSERT_EQ(Count("GameplayManager.OnLevelEnded"), 1);
    ASSERT_EQ(Count("GameplayManager.OnLevelEndedCurrency"), 1);
    // Listeners hear that the level has ended before they hear the coin total, here 2 + 3 = 5.
    EXPECT_LT(IndexOf("GameplayManager.OnLevelEnded"), IndexOf("GameplayManager.OnLevelEndedCurrency"));
    EXPECT_EQ(Of("GameplayManager.OnLevelEndedCurrency")[0].args[0], "5");
    // Coins after the win still count, but the total has been reported.
    Gloopa::Collectable::OnCollectableCollected.Raise(1);
    EXPECT_EQ(gm->levelCurrencyCollected, 6);
    EXPECT_EQ(Count("GameplayManager.OnLevelEndedCurrency"), 1);
}

TEST_F(GameplayManagerTest, WinWithoutCoinsReportsZero) {
    stages[2]->StageStarted();
    BallMovement::OnBallFirstBounce.Raise();
    ASSERT_EQ(Count("GameplayManager.OnLevelEndedCurrency"), 1);
    // A win without coins still raises the currency event, carrying 0, so a listener can count on
    // it after each win.
    EXPECT_EQ(Of("GameplayManager.OnLevelEndedCurrency")[0].args[0], "0");
}

TEST_F(GameplayManagerTest, SpikeDeathIsRelayed) {
    BallMovement::OnBallHitSpike.Raise(Vec3(1, 2, 3));
    EXPECT_TRUE(gm->diedInSpike);
    // SetUp records the manager's own event and not the ball's, so this one entry is the relayed
    // signal.
    EXPECT_EQ(Count("GameplayManager.OnBallHitSpike"), 1);
}

TEST_F(GameplayManagerTest, PipesSwitchViewsAndTurnTheBall) {
    Gloopa::Pipe::OnPipeActivation.Raise();
    EXPECT_TRUE(gm->jointFollowBall);
    EXPECT_EQ(ActiveView(), 1);
    ball->SetPosition(Vec3(4, 0, 0));
    ball->SetEulerAngles(Vec3(0, 0, 0));  // facing +Z; the pivot is towards −X
    // Three seconds of frames let the ball turn gradually. The limit of -0.95 accepts a heading up
    // to about 18 degrees off the pivot's direction.
    Seconds(3.f);
    EXPECT_LT(ball->forward().x, -0.95f);
    Gloopa::Pipe::OnPipeDeactivation.Raise();
    EXPECT_FALSE(gm->jointFollowBall);
    EXPECT_EQ(ActiveView(), 0);
}

TEST_F(GameplayManagerTest, PivotAndBallTurnTowardsEachOther) {
    // The ball sits 3 units to the side of the pivot and 3 below it, so a turn that took height
    // into account would tilt. Both forward vectors must have y = 0 and point along -X.
    ball->SetPosition(Vec3(3, 1, 0));
    GameplayManager::MainPivotLookToPlayer();
    EXPECT_NEAR(pivot->forward().x, -1.f, 1e-4f);  // from the ball towards the pivot
    EXPECT_NEAR(pivot->forward().y, 0.f, 1e-4f);
    GameplayManager::PlayerLookToPivot();
    EXPECT_NEAR(ball->forward().x, -1.f, 1e-4f);
    EXPECT_NEAR(ball->forward().y, 0.f, 1e-4f);
}

TEST_F(GameplayManagerTest, SecondManagerReplacesTheFirstWholeObject) {
    // A Ref tests false once its object is destroyed, which a raw pointer could not show. gm
    // itself must not be used after the replacement.
    platform::Ref<platform::SceneObject> first = gm->gameObject();
    auto* second = world->CreateObject("Other")->AddComponent<GameplayManager>();
    Frames(1);
    EXPECT_EQ(GameplayManager::Instance(), second);
    EXPECT_FALSE(first) << "the first manager's whole object is gone";
}

}  // namespace
