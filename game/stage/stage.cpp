/*
 * Turns the probe's enter and exit reports into stage start and end events. Leaving a stage
 * downwards also starts the next one in the level's list, so progress does not depend on that
 * stage's own probe. Field and method registration for the stage and its waypoints closes the
 * code.
 */
#include "game/stage/stage.h"

#include <algorithm>

#include "game/ball/ball_movement.h"
#include "game/progress/level.h"
#include "game/stage/collision_with_layer.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace Gloopa {

void Stage::Awake() {
    // Taken once, so a stage that moves later is still judged by its original height.
    stageHeight_ = transform()->position().y;
    collisionWithLayer.Reset(GetComponent<Wobbla::CollisionWithLayer>());
    if (Wobbla::CollisionWithLayer* probe = collisionWithLayer.Get()) {
        // The probe lives and dies with the stage, so these stay for good.
        probe->onLayerCollision.Add(this,
                                    static_cast<void (Stage::*)(platform::Collider*)>(&Stage::StageStarted));
        probe->onExit.Add(this, &Stage::StageEnded);
    }
}

void Stage::Start() {
    if (BallMovement* ball = BallMovement::Instance()) player.Reset(ball->transform());
}

void Stage::StageStarted(platform::Collider*) { StageStarted(); }

void Stage::StageStarted() {
    // The probe and the previous stage's end can both start this stage; whichever comes second
    // stops here.
    if (started) return;
    OnStageStarted.Raise(this);
    started = true;
}

void Stage::StageEnded() {
    if (isEndStage && ended) return;
    platform::Transform* ball = player.Get();
    // Covers a ball that was not yet available when this stage's Start ran.
    if (!ball)
        if (BallMovement* b = BallMovement::Instance()) ball = b->transform();
    // A bounce can also carry the ball out of the probe upwards. With a stage height of 10, a ball
    // at 9.8 ends the stage, while one at 10 or 10.4 does not.
    if (!ball || !(ball->position().y < stageHeight_)) return;
    OnStageEnded.Raise(this);
    ended = true;

    const std::vector<Stage*> stages = Level::Stages();
    const auto it = std::find(stages.begin(), stages.end(), this);
    // The last stage, or one not in the list, has no successor to start.
    if (it != stages.end() && it + 1 != stages.end()) (*(it + 1))->StageStarted();
}

}  // namespace Gloopa

GLOOPA_RECORD_DEF(Gloopa::AutoplayWaypoint) {
    r.Field("angle", &Gloopa::AutoplayWaypoint::angle);
    r.Field("until", &Gloopa::AutoplayWaypoint::until);
    r.Field("target", &Gloopa::AutoplayWaypoint::target);
    r.Field("count", &Gloopa::AutoplayWaypoint::count);
}

GLOOPA_COMPONENT(Gloopa::Stage, "Stage") {
    t.Field("isEndStage", &Gloopa::Stage::isEndStage);
    t.Field("autoplayHoleAngle", &Gloopa::Stage::autoplayHoleAngle);
    t.Field("autoplayWaypoints", &Gloopa::Stage::autoplayWaypoints);
    t.Method("StageStarted", static_cast<void (Gloopa::Stage::*)()>(&Gloopa::Stage::StageStarted));
    t.Method("StageEnded", &Gloopa::Stage::StageEnded);
}
