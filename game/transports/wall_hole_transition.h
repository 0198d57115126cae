#pragma once
// A hole of one shape in a side wall, on a shape gate. The ball swerving into
// it from the hole's side, in the gate's shape, while the gate is free, is put
// at the hole's entry point ("Point Entry") and carried to its exit point
// ("Point Exit"); the gate stays closed to another passage until half a
// second after this one.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace Gloopa {

class PlayerManager;
class SlimeDoor;

enum class WallHoleSide { LEFT = 0, RIGHT = 1 };

}  // namespace Gloopa

namespace Gloopa {
GLOOPA_ENUM(WallHoleSide, "LEFT", "RIGHT")

class WallHoleTransition : public platform::Component {
  public:
    static inline platform::Event<> OnStartHoleTransition{"WallHoleTransition.OnStartHoleTransition"};
    static inline platform::Event<> OnEndHoleTransition{"WallHoleTransition.OnEndHoleTransition"};

    /// Time limit of the movement (seconds).
    static constexpr float TimeInRoutine = 1.f;

    /// Which swerve side enters this hole.
    WallHoleSide wallHoleSide = WallHoleSide::LEFT;
    /// Speed of the ball from entry to exit (units/s).
    float tubeSpeed = 5.f;
    /// Looked up on start: the gate on this object or its nearest parent with one.
    platform::Ref<SlimeDoor> slimeDoor;
    /// Looked up on start: the children "Point Entry" and "Point Exit".
    platform::Ref<platform::Transform> entryPoint;
    platform::Ref<platform::Transform> exitPoint;
    /// Result of the side test at the latest trigger entry.
    bool sameHoleDirection = false;

    /// The passage.
    platform::Routine AnimateTransition(platform::Ref<PlayerManager> player);

    void Start() override;
    void OnTriggerEnter(platform::Component* other) override;

  private:
    float actualTime_ = 0.f;
    bool usable_ = false;
};

}  // namespace Gloopa
