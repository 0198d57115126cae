#pragma once
// Frame-rate read-outs for developers: the current frame rate, and over the
// whole run (after the first initializationIgnoreTime seconds) the average,
// the 10 % low and the 1 % low, all written "00.0". A low is the mean rate of
// the slowest tenth (hundredth) of the frames: their count over the sum of
// their durations. Every measured frame is kept for the whole run.
#include <vector>

#include "platform/core/component.h"

namespace platform {
class TextLabel;
}

class FPSDisplay : public platform::Component {
  public:
    platform::Ref<platform::TextLabel> fpsValue;
    platform::Ref<platform::TextLabel> averageValue;
    platform::Ref<platform::TextLabel> tenPercentValue;
    platform::Ref<platform::TextLabel> onePercentValue;
    /// Nothing is measured before this much scaled time since the run began.
    float initializationIgnoreTime = 1.f;
    /// Seconds between refreshes of the current frame rate.
    float updateFPSInterval = 0.25f;
    /// Seconds between refreshes of the average and the lows.
    float updateLowerValuesInterval = 1.f;
    /// Unscaled duration of every measured frame, in seconds.
    std::vector<float> allFrameTimes;
    /// Unscaled times of the last refreshes.
    float lastFpsUpdate = 0.f;
    float lastLowerValuesUpdate = 0.f;

    struct FrameRates {
        float average = 0, tenPercentLow = 0, onePercentLow = 0;
    };
    /// Sorts `frameTimes` longest first (in place) and works out the three
    /// rates. Sets of frames that took no time at all give 0.
    static FrameRates Summarize(std::vector<float>& frameTimes);
    /// A frame rate as shown: at least two integer digits and one decimal.
    static std::string Format(float fps);

    void Awake() override;
    void Update() override;
};
