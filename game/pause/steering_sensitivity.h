#pragma once
// The steering setting: how far a swerve of the finger turns the ball, in
// three steps (low, normal, high), kept in the store ("SteeringSensitivity",
// 0 to 2; normal when absent). The component sits on the ball and scales the
// ball's authored sensibility by the step's factor, now and on every change.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/subscription.h"

namespace Gloopa {

class SteeringSensitivity : public platform::Component {
  public:
    static constexpr const char* kKey = "SteeringSensitivity";
    static constexpr int kSteps = 3;
    static constexpr int kNormal = 1;

    /// The stored step, 0..2 (a stored value out of range reads as normal, with
    /// one warning, and normal is stored in its place).
    static int Step();
    static void SetStep(int step);
    /// The factor a step scales the authored sensibility by.
    static float Factor(int step);
    static const char* Name(int step);

    static inline platform::Event<int> OnChanged{"SteeringSensitivity.OnChanged"};

    void Awake() override;
    void OnDestroy() override;

  private:
    void Apply(int step);
    float authored_ = 0.f;
    platform::Subscription changedSub_;
};

}  // namespace Gloopa
