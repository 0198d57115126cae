#pragma once
// One section of a level's tower. A stage starts when the ball reaches its
// probe (or when the stage above it ends) and ends when the ball leaves the
// probe below the stage's height; both are announced on the event bus. The
// gameplay manager and the ball listen.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace platform {
class Collider;
}
namespace Wobbla {
class CollisionWithLayer;
}

namespace Gloopa {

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
