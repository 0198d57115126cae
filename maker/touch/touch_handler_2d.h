#pragma once
// Derives a move delta and a tap from TouchInput2D (which must be present in
// the running scenes).
//
// OnMove(delta) reports the pixels moved since the previous move. With
// `hasTapMaxDuration` set, moves during the first 80 % of `tapMaxDuration`
// are held back and lost (the previous position still advances). A press that
// lasts at most `tapMaxDuration` raises OnTapped when it ends, however far it
// moved and whether or not `hasTapMaxDuration` is set. Times are seconds of
// scaled time.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/subscription.h"

namespace MorvoResources::MorvoUtils {

class TouchHandler2D : public platform::Component {
  public:
    static inline platform::Event<platform::Vec2> OnMove{"TouchHandler2D.OnMove"};
    static inline platform::Event<> OnTapped{"TouchHandler2D.OnTapped"};

    /// Share of the tap time during which moves are held back.
    static constexpr float kHoldBackShare = 0.8f;
    /// Seconds a press may run past tapMaxDuration and still be a tap.
    static constexpr float kTimeTolerance = 1e-4f;

    bool hasTapMaxDuration = false;
    float tapMaxDuration = 0.2f;

    bool inputStarted = false;
    platform::Vec2 inputStartPosition{0};
    platform::Vec2 inputRuntimePosition{0};
    platform::Vec2 inputRuntimePreviousPosition{0};
    platform::Vec2 inputEndPosition{0};
    platform::Vec2 inputPos{0};
    float inputStartTime = 0;
    float inputEndTime = 0;
    float inputDuration = 0;

    void InputStarted();
    void InputRuntime();
    void InputEnded();

    void Start() override;
    void OnDestroy() override;

  private:
    std::vector<platform::Subscription> subs_;
};

}  // namespace MorvoResources::MorvoUtils
