/*
 * Counts a label's number from one value to another over time, as a routine that writes the
 * rounded value each frame.
 */
#include "maker/extensions/text_label_extensions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "platform/ui/text_label.h"

using platform::NextFrame;
using platform::Ref;
using platform::Routine;
using platform::TextLabel;
using platform::Time;

namespace {

// The label is a Ref and is tested after every wait, as it may be destroyed meanwhile. A duration
// of 0 or less skips straight to the final value.
Routine Count(Ref<TextLabel> label, int oldValue, int newValue, float duration) {
    const float initialTime = Time::time();
    while (duration > 0 && Time::time() <= initialTime + duration) {
        if (!label) co_return;
        const float x = std::clamp((Time::time() - initialTime) / duration, 0.f, 1.f);
        const float shown = static_cast<float>(oldValue) + static_cast<float>(newValue - oldValue) * x;
        label->SetText(std::to_string(TextLabelExtensions::RoundHalfToEven(shown)));
        co_await NextFrame{};
    }
    if (!label) co_return;
    // Written from the integer itself, because the last frame in the loop usually falls short of
    // the end.
    label->SetText(std::to_string(newValue));
}

}  // namespace

int TextLabelExtensions::RoundHalfToEven(float v) {
    // Spelled out rather than std::nearbyint so the result does not hang on
    // the floating-point rounding mode in force.
    const double d = v;
    // Floor also suits negatives: -2.5 gives lower -3 and frac 0.5, and as -3 is odd the result is
    // -2. Likewise 2.5 gives 2 and 3.5 gives 4.
    const double lower = std::floor(d);
    const double frac = d - lower;
    double r = lower;
    if (frac > 0.5)
        r = lower + 1;
    else if (frac == 0.5)
        r = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return static_cast<int>(r);
}

Routine TextLabelExtensions::AnimateValueChange(TextLabel* label, int oldValue, int newValue,
                                                float duration) {
    return Count(Ref<TextLabel>(label), oldValue, newValue, duration);
}
