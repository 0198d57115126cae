/*
 * Checks how frame durations become frame rates and how the display shows them. The first tests
 * call the static summary and formatting functions directly with fixed numbers. The others load
 * the display template under a canvas and feed it frames, mostly by stepping the world and once by
 * recording them directly. Steps of 0.02 s give a steady 50 fps, which makes the influence of long
 * frames easy to compute.
 */
#include "maker/extensions/fps_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dev_tools_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"

using namespace platform;

// Each rate is a number of frames divided by the time they took, not a mean of single rates. With
// 99 frames of 0.02 s and one of 0.5 s the average is 100 / 2.48 = 40.3, whereas averaging the
// rates would give 49.5. The lows apply the same division to the longest tenth and hundredth, with
// the frame count rounded up, so at least one frame is used unless the list is empty.
TEST(FPSDisplaySummary, RatesOfTheWholeRunAndOfItsSlowestFrames) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        float average, tenPercent, onePercent;
    };
    std::vector<float> steady(100, 0.02f);
    std::vector<float> oneLong(99, 0.02f);
    // Placed in the middle, so the result is right only if the summary finds the longest frames
    // itself.
    oneLong.insert(oneLong.begin() + 40, 0.5f);
    std::vector<float> eleven(9, 0.01f);
    eleven.push_back(0.04f);
    eleven.push_back(0.06f);
    const Case cases[] = {
        {"steady 50 fps", steady, 50.f, 50.f, 50.f},
        // 100 / 2.48 s; the ten slowest take 0.5 + 9 * 0.02 s; the slowest alone 0.5 s.
        {"one frame of half a second in 100", oneLong, 40.3226f, 14.7059f, 2.f},
        // A tenth and a hundredth of 5 frames both round up to the single longest.
        {"five frames", {0.01f, 0.02f, 0.05f, 0.03f, 0.04f}, 33.3333f, 20.f, 20.f},
        // A tenth of 11 rounds up to two frames.
        {"eleven frames", eleven, 11.f / 0.19f, 2.f / 0.10f, 1.f / 0.06f},
        {"no frames", {}, 0.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        // A copy, because Summarize reorders the vector it is given and the table is const.
        std::vector<float> times = c.frames;
        const FPSDisplay::FrameRates r = FPSDisplay::Summarize(times);
        EXPECT_NEAR(r.average, c.average, 1e-3f) << c.what;
        EXPECT_NEAR(r.tenPercentLow, c.tenPercent, 1e-3f) << c.what;
        EXPECT_NEAR(r.onePercentLow, c.onePercent, 1e-3f) << c.what;
        // Reading the vector backwards must give ascending times, which means longest first. An
        // empty vector passes as well.
        EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend())) << c.what << ": kept longest first";
    }
}

TEST(FPSDisplaySummary, ReadOutsHaveTwoIntegerDigitsAndOneDecimal) {
    // Two integer digits are a minimum, so 2 is padded to 02.0 while 144.44 keeps its three.
    // Rounding happens before padding: 9.96 becomes 10.0 without an extra zero.
    const std::pair<float, const char*> cases[] = {
        {2.f, "02.0"}, {50.f, "50.0"}, {9.96f, "10.0"}, {144.44f, "144.4"}, {0.f, "00.0"}};
    for (auto [fps, shown] : cases) EXPECT_EQ(FPSDisplay::Format(fps), shown) << fps;
}

namespace {

// Loads the display under a canvas of its own and keeps its four labels. No frame is run here, so
// tests start with the authored texts and can still change settings before the first measurement.
class FPSDisplayTest : public dev_testing::DevToolsFixture {
  public:
    FPSDisplay* fps = nullptr;
    TextLabel *current = nullptr, *average = nullptr, *ten = nullptr, *one = nullptr;

    void SetUp() override {
        DevToolsFixture::SetUp();
        SceneObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        std::string err;
        SceneObject* o = assets().InstantiateTemplate(*world, "dev/fps_display", canvas->transform(), &err);
        ASSERT_NE(o, nullptr) << err;
        fps = o->GetComponent<FPSDisplay>();
        ASSERT_NE(fps, nullptr);
        current = fps->fpsValue.Get();
        average = fps->averageValue.Get();
        ten = fps->tenPercentValue.Get();
        one = fps->onePercentValue.Get();
        ASSERT_TRUE(current && average && ten && one);
    }
    // The order is current, average, ten percent low, one percent low; comparisons with whole
    // vectors depend on it.
    std::vector<std::string> Shown() const { return {current->text, average->text, ten->text, one->text}; }
};

}  // namespace

// The first 45 frames reach only 0.9 s and must leave both the list and the labels alone. About 5
// of the next 150 complete the first second, which leaves 145 recorded; the tolerance of one
// allows for rounding in the summed time.
TEST_F(FPSDisplayTest, MeasuresNothingBeforeTheIgnoreTimeThenShowsASteadyRate) {
    const std::vector<std::string> authored = Shown();
    for (int i = 0; i < 45; ++i) world->Step(0.02f);  // 0.9 s
    EXPECT_TRUE(fps->recentFrameTimes.empty());
    EXPECT_EQ(Shown(), authored);

    for (int i = 0; i < 150; ++i) world->Step(0.02f);
    EXPECT_EQ(Shown(), std::vector<std::string>(4, "50.0"));
    EXPECT_NEAR(static_cast<float>(fps->recentFrameTimes.size()), 150 - 5, 1.f)
        << "every frame after the first second";
}

// At half speed 90 frames are 0.9 s of scaled time, so nothing is recorded although 1.8 s have
// passed. Ten more bring scaled time to 1.0 s and recording has begun.
TEST_F(FPSDisplayTest, IgnoreTimeCountsScaledSeconds) {
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 90; ++i) world->Step(0.02f);  // 1.8 s unscaled, 0.9 s scaled
    EXPECT_TRUE(fps->recentFrameTimes.empty());
    for (int i = 0; i < 10; ++i) world->Step(0.02f);
    EXPECT_FALSE(fps->recentFrameTimes.empty());
}

TEST_F(FPSDisplayTest, OneLongFrameShowsAsTheOnePercentLow) {
    // With no waiting time the first frame counts too, which the exact count of 100 below needs.
    fps->initializationIgnoreTime = 0;
    // The lows are worked out about once a second: 51 frames in, and again on
    // the long 100th frame, so the second refresh sees exactly 100 frames.
    for (int i = 0; i < 99; ++i) world->Step(0.02f);
    world->Step(0.5f);
    ASSERT_EQ(fps->recentFrameTimes.size(), 100u);
    EXPECT_EQ(average->text, "40.3");
    EXPECT_EQ(ten->text, "14.7");
    EXPECT_EQ(one->text, "02.0");
    EXPECT_EQ(current->text, "02.0") << "the current rate is this frame's";
}

// Separates the two sources of the figures. The 500 slow frames are pushed out of the 100-frame
// window, so the lows show 50, but they stay in the average: 600 frames in 250 + 2 s give 2.38,
// shown as 02.4.
TEST_F(FPSDisplayTest, LowsComeFromTheLatestWindowAndTheAverageFromTheWholeRun) {
    fps->lowsWindowFrames = 100;
    for (int i = 0; i < 500; ++i) fps->RecordFrame(0.5f);  // a slow start
    for (int i = 0; i < 100; ++i) fps->RecordFrame(0.02f);
    EXPECT_EQ(fps->recentFrameTimes.size(), 100u) << "the window never grows past its size";
    const FPSDisplay::FrameRates r = fps->RefreshLowerValues();
    EXPECT_NEAR(r.tenPercentLow, 50.f, 1e-3f) << "the slow frames have left the window";
    EXPECT_NEAR(r.onePercentLow, 50.f, 1e-3f);
    EXPECT_NEAR(r.average, 600.f / 252.f, 1e-3f);
    EXPECT_EQ(ten->text, "50.0");
    EXPECT_EQ(average->text, "02.4");
}
