/*
 * Keeps the level's shared state by listening to events from stages, ball, coins, pipes, hatches
 * and the jelly machine. A stage start sets currentStage; the ball's first bounce then moves the
 * pivot to that stage's height, and ends the level on an end stage; the stage's end clears it
 * again. Bounces and transports pick the active camera through SwitchTo. Update acts only between
 * pipe activation and deactivation, when it turns ball and pivot itself. The static methods reach
 * the manager through instance, which Awake sets, and do nothing or return an empty answer without
 * one.
 */
#include "game/stage/gameplay_manager.h"

#include <algorithm>
#include <cmath>

#include "game/ball/ball_movement.h"
#include "game/machines/jelly_machine_tube.h"
#include "game/stage/collectable.h"
#include "game/stage/stage.h"
#include "game/transports/hatch_transition.h"
#include "game/transports/pipe.h"
#include "maker/generic_routines.h"
#include "platform/core/reflect.h"
#include "platform/core/saturating.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/position_constraint.h"

// The jelly machine's classes may live in their own namespace.
namespace Gloopa::Machines {}

namespace Gloopa {

using namespace Gloopa::Machines;
using MorvoResources::MorvoUtils::GenericRoutines;
using platform::Vec3;

namespace {
// Turns `t` about the vertical so that its forward is the horizontal direction `dir`.
void FaceHorizontally(platform::Transform* t, Vec3 dir) {
    dir.y = 0;
    // Tested after flattening: a purely vertical direction such as (0,5,0) has no heading, so the
    // rotation is left alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    t->LookAt(t->position() + dir);
}
}  // namespace

// --- Static access -------------------------------------------------------------

bool GameplayManager::LevelEnded() {
    const GameplayManager* m = instance.Get();
    return m && m->levelEnded;
}

Stage* GameplayManager::CurrentStage() {
    const GameplayManager* m = instance.Get();
    return m ? m->currentStage.Get() : nullptr;
}

void GameplayManager::SetConfigurableJointActive(bool active) {
    if (GameplayManager* m = instance.Get())
        if (platform::ConfigurableJoint* j = m->pivotJoint.Get()) j->autoConfigureConnectedAnchor = active;
}

void GameplayManager::MainPivotLookToPlayer() {
    GameplayManager* m = instance.Get();
    BallMovement* ball = BallMovement::Instance();
    if (!m || !m->pivot || !ball) return;
    platform::Transform* p = m->pivot.Get();
    Vec3 d = ball->transform()->position() - p->position();
    // Must come before the normalize, which would divide by a zero length when ball and pivot
    // coincide.
    if (glm::dot(d, d) < 1e-12f) return;
    d = glm::normalize(d);
    d.y = 0;
    // The pivot faces away from the ball: with the ball on its +x side, its forward becomes -x.
    // Update keeps to the same convention.
    FaceHorizontally(p, -d);
}

void GameplayManager::PlayerLookToPivot() {
    GameplayManager* m = instance.Get();
    BallMovement* ball = BallMovement::Instance();
    if (!m || !ball) return;
    platform::Transform* jointObject = m->pivotJoint ? m->pivotJoint->transform() : m->pivot.Get();
    if (!jointObject) return;
    platform::Transform* b = ball->transform();
    const Vec3 pp = jointObject->position();
    // Taking the ball's own height makes the direction level, so the ball turns only about the
    // vertical.
    FaceHorizontally(b, Vec3(pp.x, b->position().y, pp.z) - b->position());
}

// --- Lifecycle ---------------------------------------------------------------------

void GameplayManager::Awake() {
    // The newest manager wins: one still registered is destroyed, and instance is replaced at once
    // so that static calls reach this one.
    if (GameplayManager* other = instance.Get(); other && other != this)
        world()->Destroy(other->gameObject());
    instance.Reset(this);
    levelEnded = false;

    subs_.push_back(Stage::OnStageStarted.Subscribe(this, &GameplayManager::SaveCurrentStage));
    subs_.push_back(Stage::OnStageEnded.Subscribe(this, &GameplayManager::StagePassed));
    subs_.push_back(BallMovement::OnBallFirstBounce.Subscribe(this, &GameplayManager::MovePivotToStage));
    subs_.push_back(BallMovement::OnBallHitSpike.Subscribe(this, &GameplayManager::BallHitSpike));
    subs_.push_back(BallMovement::OnBallBounce.Subscribe(this, &GameplayManager::ChangeCameraAngleOnBounce));
    subs_.push_back(
        BallMovement::OnBallLanding.Subscribe(this, &GameplayManager::ChangeCameraAngleOnLanding));
    subs_.push_back(
        Collectable::OnCollectableCollected.Subscribe(this, &GameplayManager::AddCollectableCurrency));
    subs_.push_back(Pipe::OnPipeActivation.Subscribe(this, &GameplayManager::PipeActivated));
    subs_.push_back(Pipe::OnPipeDeactivation.Subscribe(this, &GameplayManager::PipeDeactivated));
    subs_.push_back(HatchTransition::OnStartHatchTransition.Subscribe(
        this, &GameplayManager::ChangeToJellyMachineCamera));
    subs_.push_back(
        HatchTransition::OnEndHatchTransition.Subscribe(this, &GameplayManager::ExitJellyMachineCamera));
    subs_.push_back(
        JellyMachineTube::OnStartMovement.Subscribe(this, &GameplayManager::ChangeToJellyMachineCamera));
    subs_.push_back(
        JellyMachineTube::OnEndMovement.Subscribe(this, &GameplayManager::ExitJellyMachineCamera));

    // The pivot and its joint come from the same tagged object. Either can be missing, so the
    // methods using them test for an empty reference first.
    if (platform::SceneObject* p = world()->FindWithTag("MainPivot")) {
        pivot.Reset(p->transform());
        pivotJoint.Reset(p->GetComponent<platform::ConfigurableJoint>());
    }
}

// The events subscribed to in Awake are static and outlive this manager, so its subscriptions have
// to end here.
void GameplayManager::OnDestroy() { subs_.clear(); }

void GameplayManager::Update() {
    if (!jointFollowBall) return;
    BallMovement* ball = BallMovement::Instance();
    platform::Transform* p = pivot.Get();
    if (!ball || !p) return;
    platform::Transform* b = ball->transform();
    // Points from the ball to the pivot, level and not normalized, so its length weighs in the
    // blend below and a ball farther out turns faster.
    const Vec3 target(p->position().x - b->position().x, 0, p->position().z - b->position().z);
    // The clamp stops a frame longer than a third of a second from overshooting the target.
    const float t = std::clamp(3.f * platform::Time::deltaTime(), 0.f, 1.f);
    const Vec3 fwd = b->forward();
    // At 60 frames per second t is 0.05: a forward of (1,0,0) and a target of (0,0,4) blend to
    // (0.95,0,0.2).
    const Vec3 next = fwd + (target - fwd) * t;
    if (glm::dot(next, next) > 1e-12f) b->LookAt(b->position() + next);
    // The joint holds no ball in a pipe, so it does not turn the pivot: turn it
    // here after the ball round the tower. The cameras hang under the pivot and
    // look at the ball; without this they would swing off the tower as the
    // pipe carries the ball round it.
    const Vec3 away(b->position().x - p->position().x, 0, b->position().z - p->position().z);
    const Vec3 pf = p->forward();
    // Neither angle is defined for a ball on the axis or a pivot looking straight up or down, so
    // such a frame turns nothing.
    if (glm::dot(away, away) > 1e-6f && pf.x * pf.x + pf.z * pf.z > 1e-6f) {
        // The ball sits between the cameras and the axis: the pivot faces away from it.
        const float want = std::atan2(-away.x, -away.z), have = std::atan2(pf.x, pf.z);
        // Wraps the difference into -pi..pi to take the shorter way round: wanting 170 degrees
        // from -170 gives -20, not 340.
        float delta = std::remainder(want - have, 2.f * glm::pi<float>());
        delta *= std::clamp(pivotTurnRate * platform::Time::deltaTime(), 0.f, 1.f);
        // Multiplying from the left turns about the world's vertical, which keeps any tilt the
        // pivot has.
        p->SetRotation(glm::angleAxis(delta, Vec3(0, 1, 0)) * p->rotation());
    }
}

// --- Stages ------------------------------------------------------------------------

platform::PositionConstraint* GameplayManager::PivotConstraint() const {
    platform::Transform* p = pivot.Get();
    return p ? p->gameObject()->GetComponent<platform::PositionConstraint>() : nullptr;
}

void GameplayManager::SaveCurrentStage(Stage* stage) { currentStage.Reset(stage); }

void GameplayManager::StagePassed(Stage* stage) {
    if (platform::PositionConstraint* c = PivotConstraint()) c->constraintActive = true;
    // The stage stays active after a spike death, and an end stage is never switched off here.
    if (stage && !diedInSpike && !stage->isEndStage) {
        // Held as a reference because the stage may be destroyed before the delay is over.
        platform::Ref<platform::SceneObject> passed(stage->gameObject());
        GenericRoutines::DoAfterTime(
            timeToDisableAfterPassing,
            [passed] {
                if (platform::SceneObject* o = passed.Get()) o->SetActive(false);
            },
            this);
    }
    // Cleared whichever stage was passed, so the next stage has to start after this event, not
    // before. Until it does, bounces change no camera.
    currentStage.Reset();
}

void GameplayManager::MovePivotToStage() {
    if (levelEnded) return;
    // Switched off before the height is written, so that the constraint does not compete for the
    // position. StagePassed switches it on again.
    if (platform::PositionConstraint* c = PivotConstraint()) c->constraintActive = false;
    Stage* stage = currentStage.Get();
    if (!stage) return;
    if (platform::Transform* p = pivot.Get()) {
        Vec3 pos = p->position();
        pos.y = stage->stageHeight();
        p->SetPosition(pos);
    }
    // Comes after the move, so listeners to the level's end find the pivot already at the end
    // stage's height.
    if (stage->isEndStage) EndLevel();
}

void GameplayManager::EndLevel() {
    if (levelEnded) return;
    // Set before the events, so a listener that calls LevelEnded() gets true and a nested call to
    // EndLevel returns at once.
    levelEnded = true;
    OnLevelEnded.Raise();
    OnLevelEndedCurrency.Raise(levelCurrencyCollected);
}

void GameplayManager::BallHitSpike(Vec3) {
    // StagePassed reads this flag, and nothing in this class's methods sets it back.
    diedInSpike = true;
    OnBallHitSpike.Raise();
}

void GameplayManager::AddCollectableCurrency(int value) {
    // Holds at the integer limit instead of wrapping round.
    levelCurrencyCollected = platform::SaturatingAdd(levelCurrencyCollected, value);
}

// --- Views -------------------------------------------------------------------------

void GameplayManager::ChangeCameraAngleOnBounce(Vec3 position) {
    Stage* stage = currentStage.Get();
    if (!stage) return;
    // Height above the stage, tested against the higher threshold first. With thresholds of 3 and
    // 6, a bounce at 14 over a stage at 10 gives 4 and picks the second floor view.
    const float h = position.y - stage->stageHeight();
    const platform::Ref<platform::SceneObject>& target =
        h >= thirdFloorHeight ? thirdFloorCamera : (h >= secondFloorHeight ? secondFloorCamera : lowCamera);
    // Repeated bounces on one level end here and switch nothing.
    if (target && target->activeSelf()) return;
    SwitchTo(target);
}

void GameplayManager::ChangeCameraAngleOnLanding(float, Vec3 position) {
    ChangeCameraAngleOnBounce(position);
}

void GameplayManager::SwitchTo(const platform::Ref<platform::SceneObject>& view) {
    // Compares addresses, not objects: callers must pass one of these four members itself, since a
    // copy would match none and its camera would be switched off and on again.
    for (const auto* cam : {&lowCamera, &secondFloorCamera, &thirdFloorCamera, &jellyMachineCamera})
        if (platform::SceneObject* o = cam->Get(); o && cam != &view) o->SetActive(false);
    if (platform::SceneObject* o = view.Get()) o->SetActive(true);
}

void GameplayManager::ChangeToLowCamera() { SwitchTo(lowCamera); }
void GameplayManager::ChangeToSecondFloorCamera() { SwitchTo(secondFloorCamera); }
void GameplayManager::ChangeToThirdFloorCamera() { SwitchTo(thirdFloorCamera); }
// Goes back to the low view whichever one was active before; the next bounce or landing on a stage
// picks by height again.
void GameplayManager::ExitJellyMachineCamera() { SwitchTo(lowCamera); }

void GameplayManager::ChangeToJellyMachineCamera() {
    platform::SceneObject* enabled = nullptr;
    for (const auto* cam : {&lowCamera, &secondFloorCamera, &thirdFloorCamera})
        if (platform::SceneObject* o = cam->Get(); o && o->activeSelf()) {
            enabled = o;
            break;
        }
    // The machine's camera takes over the pose of the active view, so the picture does not jump at
    // the switch. If none of the three is active, as when the machine's view is already on, it
    // keeps its own pose.
    if (enabled)
        if (platform::SceneObject* jm = jellyMachineCamera.Get())
            jm->transform()->SetPositionAndRotation(enabled->transform()->position(),
                                                    enabled->transform()->rotation());
    SwitchTo(jellyMachineCamera);
}

void GameplayManager::PipeActivated() {
    // From here Update steers the ball and the pivot, until PipeDeactivated clears the flag.
    jointFollowBall = true;
    ChangeToSecondFloorCamera();
}

void GameplayManager::PipeDeactivated() {
    jointFollowBall = false;
    ChangeToLowCamera();
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::GameplayManager, "GameplayManager") {
    using G = Gloopa::GameplayManager;
    // Only cameras and tuning values are registered. The pivot, its joint and the current stage
    // are found or set at run time.
    t.Field("lowCamera", &G::lowCamera);
    t.Field("secondFloorCamera", &G::secondFloorCamera);
    t.Field("thirdFloorCamera", &G::thirdFloorCamera);
    t.Field("jellyMachineCamera", &G::jellyMachineCamera);
    t.Field("secondFloorHeight", &G::secondFloorHeight);
    t.Field("thirdFloorHeight", &G::thirdFloorHeight);
    t.Field("timeToDisableAfterPassing", &G::timeToDisableAfterPassing);
    t.Field("pivotTurnRate", &G::pivotTurnRate);
    t.Method("ChangeToLowCamera", &G::ChangeToLowCamera);
    t.Method("ChangeToSecondFloorCamera", &G::ChangeToSecondFloorCamera);
    t.Method("ChangeToThirdFloorCamera", &G::ChangeToThirdFloorCamera);
    t.Method("ChangeToJellyMachineCamera", &G::ChangeToJellyMachineCamera);
    t.Method("ExitJellyMachineCamera", &G::ExitJellyMachineCamera);
}
