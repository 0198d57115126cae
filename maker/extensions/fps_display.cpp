/*
 * Measures frame durations and writes four rates to text labels. Update feeds each measured frame
 * to RecordFrame, which keeps run totals for the average and a ring of recent durations for the
 * lows. RefreshLowerValues periodically summarises a copy of that ring. Timing uses the unscaled
 * clock, so slow motion does not distort the rates; only the initial delay follows scaled time.
 */
#include "maker/extensions/fps_display.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/ui/text_label.h"

GLOOPA_COMPONENT(FPSDisplay, "FPSDisplay") {
    t.Field("fpsValue", &FPSDisplay::fpsValue);
    t.Field("averageValue", &FPSDisplay::averageValue);
    t.Field("tenPercentValue", &FPSDisplay::tenPercentValue);
    t.Field("onePercentValue", &FPSDisplay::onePercentValue);
    t.Field("initializationIgnoreTime", &FPSDisplay::initializationIgnoreTime);
    t.Field("updateFPSInterval", &FPSDisplay::updateFPSInterval);
    t.Field("updateLowerValuesInterval", &FPSDisplay::updateLowerValuesInterval);
    t.Field("lowsWindowFrames", &FPSDisplay::lowsWindowFrames);
}

namespace {

// Mean rate of the first `count` frames: frames over seconds.
float MeanRate(const std::vector<float>& times, size_t count) {
    // count must not exceed the size. Dividing frames by total time weights slow frames properly:
    // 0.01 s and 0.03 s give 2 / 0.04 = 50, not the 66.7 of averaging 100 and 33.3. The 0.0 start
    // makes the sum run in double.
    const double seconds = std::accumulate(times.begin(), times.begin() + static_cast<long>(count), 0.0);
    return seconds > 0 ? static_cast<float>(static_cast<double>(count) / seconds) : 0.f;
}

void Show(const platform::Ref<platform::TextLabel>& label, float fps) {
    if (platform::TextLabel* l = label.Get()) l->SetText(FPSDisplay::Format(fps));
}

}  // namespace

std::string FPSDisplay::Format(float fps) {
    char buf[32];
    // The width of 4 includes the point, so 7.5 becomes "07.5", while 144 simply grows to "144.0".
    std::snprintf(buf, sizeof buf, "%04.1f", static_cast<double>(fps));
    return buf;
}

FPSDisplay::FrameRates FPSDisplay::Summarize(std::vector<float>& frameTimes) {
    // With the longest first, the slowest tenth and hundredth are simply the front of the vector.
    std::sort(frameTimes.begin(), frameTimes.end(), std::greater<float>());
    const size_t n = frameTimes.size();
    FrameRates r;
    if (n == 0) return r;
    r.average = MeanRate(frameTimes, n);
    // The counts round up, so even one frame gives a low: 25 frames use 3 for the tenth and 1 for
    // the hundredth.
    r.tenPercentLow = MeanRate(frameTimes, (n + 9) / 10);
    r.onePercentLow = MeanRate(frameTimes, (n + 99) / 100);
    return r;
}

void FPSDisplay::RecordFrame(float seconds) {
    ++measuredFrames;
    measuredSeconds += seconds;
    const size_t window = static_cast<size_t>(std::max(1, lowsWindowFrames));
    if (recentFrameTimes.size() < window) {
        recentFrameTimes.push_back(seconds);
        return;
    }
    // Once the ring is full, the oldest slot is overwritten: with a window of 3, the fourth frame
    // lands in slot 0.
    if (nextSlot_ >= window) nextSlot_ = 0;
    recentFrameTimes[nextSlot_++] = seconds;
}

FPSDisplay::FrameRates FPSDisplay::RefreshLowerValues() {
    // Summarize sorts in place, which would destroy the ring's overwrite order, so it gets a copy;
    // scratch_ keeps its capacity between refreshes.
    scratch_.assign(recentFrameTimes.begin(), recentFrameTimes.end());
    FrameRates r = Summarize(scratch_);
    // Replaces the window's average with that of the whole run.
    r.average =
        measuredSeconds > 0 ? static_cast<float>(static_cast<double>(measuredFrames) / measuredSeconds) : 0.f;
    Show(averageValue, r.average);
    Show(tenPercentValue, r.tenPercentLow);
    Show(onePercentValue, r.onePercentLow);
    return r;
}

void FPSDisplay::Awake() { recentFrameTimes.reserve(static_cast<size_t>(std::max(1, lowsWindowFrames))); }

void FPSDisplay::Update() {
    if (platform::Time::time() < initializationIgnoreTime) return;
    const float now = platform::Time::unscaledTime();
    const float frame = platform::Time::unscaledDeltaTime();
    if (now > lastFpsUpdate + updateFPSInterval) {
        lastFpsUpdate = now;
        // A frame of no duration has no rate to show; keep the last one.
        if (frame > 0) Show(fpsValue, 1.f / frame);
    }
    // Recorded before the refresh below, so the lows include the current frame.
    RecordFrame(frame);
    if (now > lastLowerValuesUpdate + updateLowerValuesInterval) {
        lastLowerValuesUpdate = now;
        RefreshLowerValues();
    }
}
