#pragma once
// Frame-rate read-outs for developers: the current frame rate, the average
// over the whole run (after the first initializationIgnoreTime seconds), and
// the 10 % low and the 1 % low of the last lowsWindowFrames frames, all
// written "00.0". A low is the mean rate of the slowest tenth (hundredth) of
// those frames: their count over the sum of their durations. The run keeps
// only that window of frame times, so a refresh costs the same after ten hours
// as after a minute.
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
    /// Frames the lows are worked out over (the latest ones; a minute at 60 fps).
    int lowsWindowFrames = 3600;
    /// Unscaled durations of the latest measured frames, in seconds: a ring of
    /// at most lowsWindowFrames entries, in no particular order.
    std::vector<float> recentFrameTimes;
    /// Every measured frame of the run, for the average.
    long long measuredFrames = 0;
    double measuredSeconds = 0;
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

    /// Takes one frame's duration into the average and the window.
    void RecordFrame(float seconds);
    /// Works out and shows the average and the lows.
    FrameRates RefreshLowerValues();

    void Awake() override;
    void Update() override;

  private:
    size_t nextSlot_ = 0;  // where the next frame goes once the window is full
    std::vector<float> scratch_;
};
