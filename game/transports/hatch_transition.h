#pragma once
// A hatch in a floor, on a shape gate. The ball arriving in the gate's shape
// is taken out of free play: its jelly is drawn to the hatch's centre, sinks a
// fixed distance straight down through the floor, the ball is put at that
// lower point with physics back, and the current stage ends.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace Gloopa {

class PlayerManager;
class SlimeDoor;

class HatchTransition : public platform::Component {
  public:
    static inline platform::Event<> OnStartHatchTransition{"HatchTransition.OnStartHatchTransition"};
    static inline platform::Event<> OnEndHatchTransition{"HatchTransition.OnEndHatchTransition"};

    /// Time limit of each movement (seconds).
    static constexpr float TimeInRoutine = 1.f;

    /// The gate whose shape the ball must have; this object's or its nearest parent's when not authored.
    platform::Ref<SlimeDoor> slimeDoor;
    /// How far below the jelly the exit point lies; 7 from start on, whatever was authored.
    float offsetExitPos = 7.f;
    /// Speed of the jelly in both movements; 7 from start on, whatever was authored.
    float tubeSpeed = 7.f;

    /// The passage.
    platform::Routine AnimateTransition(platform::Ref<PlayerManager> player);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(platform::Component* other) override;

  private:
    platform::Ref<platform::Transform> visiblePart;
    float actualTime = 0.f;
    platform::Vec3 exitPos{0};
};

}  // namespace Gloopa
