#pragma once
// One section of a level's tower. A stage starts when the ball reaches its
// probe (or when the stage above it ends) and ends when the ball leaves the
// probe below the stage's height; both are announced on the event bus. The
// gameplay manager and the ball listen.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"

namespace platform {
class Collider;
}
namespace Wobbla {
class CollisionWithLayer;
}

namespace Gloopa {

/// What ends an autoplay waypoint (read only by the autoplay bot).
enum class AutoplayGoal {
    Bounces,    // the ball has bounced or landed `count` times at the waypoint
    Activated,  // the target's StageTrigger (a button, group, sequence, sucker) has activated
    Gone,       // the target has been destroyed or switched off (a flask taken, a coin)
    Collected,  // the target's Debris has been picked up by the ball
    Sucked,     // the target's Debris has reached an intake
    Broken,     // the target's FloorBreakable has broken
};
GLOOPA_ENUM(AutoplayGoal, "Bounces", "Activated", "Gone", "Collected", "Sucked", "Broken")

/// One stop of the autoplay bot on a stage: it steers the ball to `angle` and
/// keeps it there until the goal holds, then moves on to the next waypoint
/// and, after the last, to `autoplayHoleAngle`.
struct AutoplayWaypoint {
    /// Heading (degrees about the tower axis, as the ball's position around the pivot).
    float angle = 0.f;
    AutoplayGoal until = AutoplayGoal::Bounces;
    /// The object whose state ends the waypoint (unused by Bounces).
    platform::Ref<platform::SceneObject> target;
    /// Bounces to wait for with Bounces.
    int count = 1;
};

class Stage : public platform::Component {
  public:
    /// A stage has started; raised once per stage.
    static inline platform::Event<Stage*> OnStageStarted{"Stage.OnStageStarted"};
    /// A stage has been left downwards.
    static inline platform::Event<Stage*> OnStageEnded{"Stage.OnStageEnded"};

    /// The last stage of the level: the first bounce on it wins the level.
    bool isEndStage = false;
    /// The ball's transform, taken on start from the level's BallMovement.
    platform::Ref<platform::Transform> player;
    bool started = false;
    bool ended = false;
    /// The probe on this stage's own object.
    platform::Ref<Wobbla::CollisionWithLayer> collisionWithLayer;
    /// Heading (degrees about the tower axis, as the ball's position around the
    /// pivot) of this stage's way down. Read only by the autoplay bot.
    float autoplayHoleAngle = 0.f;
    /// Stops the autoplay bot makes on this stage before the way down, in order.
    std::vector<AutoplayWaypoint> autoplayWaypoints;

    /// World height of the stage's object when it was created.
    float stageHeight() const { return stageHeight_; }

    /// Probe listener: ignores the collider and starts the stage.
    void StageStarted(platform::Collider* other);
    /// Starts the stage (only the first call counts).
    void StageStarted();
    /// Probe exit listener; also called by the hatch transition.
    void StageEnded();

    void Awake() override;
    void Start() override;

  private:
    float stageHeight_ = 0.f;
};

}  // namespace Gloopa

GLOOPA_RECORD_DECL(Gloopa::AutoplayWaypoint)
