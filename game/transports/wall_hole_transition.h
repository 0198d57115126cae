#pragma once
// A hole of one shape in a side wall, on a shape gate. The ball swerving into
// it from the hole's side, in the gate's shape, while the gate is free, is put
// at the hole's entry point ("Point Entry") and carried to its exit point
// ("Point Exit"); the gate stays closed to another passage until half a
// second after this one. The side is tested again every physics step while
// the ball stays in the trigger, from its last real swerve, so a ball that
// came in the wrong way goes through as soon as the player swerves the right
// way. A ball of the gate's shape that comes in from the wrong side makes the
// wall shake once per stay and raises OnHoleRefused (for the sound).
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
    /// A ball of the right shape came in from the wrong side; the ball's position.
    static inline platform::Event<platform::Vec3> OnHoleRefused{"WallHoleTransition.OnHoleRefused"};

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
    /// Result of the latest side test.
    bool sameHoleDirection = false;
    /// What shakes on a refusal (found on start: the sibling "Wall" when unset).
    platform::Ref<platform::Transform> refusalShake;
    /// Seconds and sideways reach of that shake.
    float shakeTime = 0.35f;
    float shakeAmount = 0.12f;

    /// The passage.
    platform::Routine AnimateTransition(platform::Ref<PlayerManager> player);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Component* other) override;
    void OnTriggerExit(platform::Component* other) override;

  private:
    /// The side test and, when everything matches, the passage.
    void TryEnter(PlayerManager* player);
    platform::Routine Shake();
    float actualTime_ = 0.f;
    bool usable_ = false;
    platform::Ref<PlayerManager> inside_;  // the ball while it stays in the trigger
    bool refusedThisStay_ = false;
    bool shaking_ = false;
};

}  // namespace Gloopa
