#include "maker/touch/touch_handler_2d.h"

#include "maker/touch/touch_input_2d.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace MorvoResources::MorvoUtils {

using platform::Time;

void TouchHandler2D::Start() {
    subs_.push_back(TouchInput2D::OnInputStart.Subscribe(this, &TouchHandler2D::InputStarted));
    subs_.push_back(TouchInput2D::OnInputMoved.Subscribe(this, &TouchHandler2D::InputRuntime));
    subs_.push_back(TouchInput2D::OnInputEnd.Subscribe(this, &TouchHandler2D::InputEnded));
}

void TouchHandler2D::OnDestroy() {
    // A handler destroyed before its Start never subscribed; removing would
    // take out another handler's pair.
    subs_.clear();
}

void TouchHandler2D::InputStarted() {
    inputStarted = true;
    inputStartPosition = inputRuntimePosition = inputRuntimePreviousPosition = inputPos =
        TouchInput2D::GetRuntimePositionRaw();
    inputStartTime = Time::time();
}

void TouchHandler2D::InputRuntime() {
    inputPos = TouchInput2D::GetRuntimePositionRaw();
    inputRuntimePreviousPosition = inputRuntimePosition;
    inputRuntimePosition = inputPos;
    inputDuration = Time::time() - inputStartTime;
    if (hasTapMaxDuration && inputDuration <= kHoldBackShare * tapMaxDuration) return;
    OnMove.Raise(inputRuntimePosition - inputRuntimePreviousPosition);
}

void TouchHandler2D::InputEnded() {
    // The latest raw position, not the end position: the last move's place.
    inputPos = TouchInput2D::GetRuntimePositionRaw();
    inputEndTime = Time::time();
    inputStarted = false;
    inputEndPosition = inputPos;
    inputDuration = inputEndTime - inputStartTime;
    // A press of exactly the limit, summed from frame times, lands a rounding
    // error past it (12 frames of 1/60 s come to 0.200000018 s).
    if (inputDuration <= tapMaxDuration + kTimeTolerance) OnTapped.Raise();
}

GLOOPA_COMPONENT(TouchHandler2D, "TouchHandler2D") {
    t.Field("hasTapMaxDuration", &TouchHandler2D::hasTapMaxDuration);
    t.Field("tapMaxDuration", &TouchHandler2D::tapMaxDuration);
}

}  // namespace MorvoResources::MorvoUtils
