// The splash timeline: logos fade in, hold and fade out one after the other,
// the two announcements bracket them, and the first game scene is loaded once.
#include "maker/vantrel/splash_screen_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/vantrel/splash_logo.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"

using namespace platform;
using Vantrel::SplashLogo;
using Vantrel::SplashScreenController;

namespace {

constexpr float kDt = 1.f / 60.f;

struct Frame {
    double time;
    std::vector<float> alphas;
};

struct SplashTest : ::testing::Test {
    World w;
    std::vector<std::string> loads;
    std::vector<Ref<CanvasGroup>> groups;  // read as 0 once the splash scene is gone
    SplashScreenController* controller = nullptr;
    double startedAt = -1, allShownAt = -1;
    int started = 0, allShown = 0;
    int startedKey = 0, shownKey = 0;

    void SetUp() override {
        w.SetBuildList({"Splash", "Boot", "Other"});
        w.SetSceneFactory([this](World&, Scene& s) {
            loads.push_back(s.name() + "@" + std::to_string(w.clock().time));
            return std::string();
        });
        SplashScreenController::OnSplashScreenStarted.Add(&startedKey, [this] {
            ++started;
            startedAt = w.clock().time;
        });
        SplashScreenController::OnAllLogosShowed.Add(&shownKey, [this] {
            ++allShown;
            allShownAt = w.clock().time;
        });
    }
    void TearDown() override {
        SplashScreenController::OnSplashScreenStarted.Remove(&startedKey);
        SplashScreenController::OnAllLogosShowed.Remove(&shownKey);
    }

    SplashLogo* AddLogo(float fade, float hold) {
        SceneObject* o = w.CreateObject("Logo" + std::to_string(groups.size()));
        CanvasGroup* g = o->AddComponent<CanvasGroup>();
        SplashLogo* logo = o->AddComponent<SplashLogo>();
        logo->canvas = g;
        logo->fadeDuration = fade;
        logo->duration = hold;
        groups.emplace_back(g);
        return logo;
    }
    void AddController(const std::vector<SplashLogo*>& logos, float after = 0.f) {
        controller = w.CreateObject("Splash")->AddComponent<SplashScreenController>();
        for (SplashLogo* l : logos) controller->splashLogos.emplace_back(l);
        controller->secondsAfterLogosToLoad = after;
    }
    /// Steps frames and keeps each frame's alphas.
    std::vector<Frame> Run(float seconds) {
        std::vector<Frame> frames;
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            w.Step(kDt);
            Frame f{w.clock().time, {}};
            for (const Ref<CanvasGroup>& g : groups) f.alphas.push_back(g ? g->alpha : 0.f);
            frames.push_back(f);
        }
        return frames;
    }
};

/// Time of the first frame at which logo `i` is above 0 / back at 0 after showing.
double FirstShown(const std::vector<Frame>& frames, size_t i) {
    for (const Frame& f : frames)
        if (f.alphas[i] > 0.f) return f.time;
    return -1;
}
double Hidden(const std::vector<Frame>& frames, size_t i) {
    bool shown = false;
    for (const Frame& f : frames) {
        shown = shown || f.alphas[i] > 0.f;
        if (shown && f.alphas[i] == 0.f) return f.time;
    }
    return -1;
}

}  // namespace

TEST_F(SplashTest, TwoDefaultLogosShowOneAfterTheOtherThenTheFirstGameSceneLoadsOnce) {
    SplashLogo* first = AddLogo(1.f, 2.f);
    SplashLogo* second = AddLogo(1.f, 2.f);
    ASSERT_EQ(first->fadeDuration, SplashLogo().fadeDuration);
    ASSERT_EQ(first->duration, SplashLogo().duration);
    AddController({first, second});
    const std::vector<Frame> frames = Run(9.f);

    ASSERT_EQ(started, 1);
    EXPECT_NEAR(startedAt, kDt, 1e-6) << "announced on the controller's start";
    for (const Frame& f : frames)
        EXPECT_FALSE(f.alphas[0] > 0.f && f.alphas[1] > 0.f) << "logos overlap at " << f.time;
    // Each logo: fades in over a second, is fully shown for two, fades out over one.
    for (size_t i = 0; i < 2; ++i) {
        float prev = 0.f;
        bool reachedOne = false;
        int fullFrames = 0;
        for (const Frame& f : frames) {
            const float a = f.alphas[i];
            if (!reachedOne)
                EXPECT_GE(a, prev) << "fading in, logo " << i << " at " << f.time;
            else
                EXPECT_LE(a, prev) << "fading out, logo " << i << " at " << f.time;
            reachedOne = reachedOne || a == 1.f;
            fullFrames += a == 1.f;
            prev = a;
        }
        EXPECT_TRUE(reachedOne) << i;
        EXPECT_NEAR(fullFrames * kDt, 2.f, 3 * kDt) << i;
        EXPECT_NEAR(Hidden(frames, i) - FirstShown(frames, i), 4.f, 3 * kDt) << i;
    }
    EXPECT_GE(FirstShown(frames, 1), Hidden(frames, 0)) << "the second waits for the first to be gone";

    ASSERT_EQ(allShown, 1);
    EXPECT_NEAR(allShownAt - startedAt, 8.f, 6 * kDt);  // each logo may start a frame after the last
    EXPECT_GE(allShownAt, Hidden(frames, 1));
    ASSERT_EQ(loads.size(), 1u) << "one load only";
    EXPECT_EQ(loads[0].substr(0, 5), "Boot@");
    const double loadAt = std::stod(loads[0].substr(5));
    EXPECT_GE(loadAt - allShownAt, 0.1 - 1e-4);
    EXPECT_LT(loadAt - allShownAt, 0.1 + 2 * kDt);
}

TEST_F(SplashTest, AFadeShorterThanAFrameLastsASingleFrame) {
    // Each fade shows only its start value, for one frame: a logo goes straight
    // from 0 to 1, holds, shows 1 once more as the fade-out's first frame, then 0.
    SplashLogo* first = AddLogo(0.001f, 0.1f);
    SplashLogo* second = AddLogo(0.001f, 0.1f);
    AddController({first, nullptr, second});  // an empty slot is passed over
    const std::vector<Frame> frames = Run(0.6f);
    for (size_t logo = 0; logo < 2; ++logo) {
        SCOPED_TRACE(logo);
        size_t fullFrames = 0;
        for (const Frame& f : frames) {
            EXPECT_TRUE(f.alphas[logo] == 0.f || f.alphas[logo] == 1.f) << f.alphas[logo] << " at " << f.time;
            fullFrames += f.alphas[logo] == 1.f;
        }
        EXPECT_NEAR(fullFrames * kDt, 0.1 + kDt, 1.5 * kDt) << "the hold plus the fade-out's first frame";
    }
    // The second logo starts in the frame the first is gone, at its start value.
    const double firstGone = Hidden(frames, 0);
    for (const Frame& f : frames) {
        if (f.time == firstGone) {
            EXPECT_EQ(f.alphas[1], 0.f);
        }
    }
    EXPECT_NEAR(FirstShown(frames, 1) - firstGone, kDt, 1e-4);
    EXPECT_EQ(allShown, 1);
    EXPECT_NEAR(allShownAt, Hidden(frames, 1), 1e-6);
}

TEST_F(SplashTest, LoadWaitsThePauseAndAlwaysATenthOfASecondMore) {
    struct Case {
        float after;
        int index;
        const char* scene;
    };
    for (const Case c : {Case{0.f, 1, "Boot"}, Case{0.5f, 2, "Other"}}) {
        SCOPED_TRACE(c.after);
        loads.clear();
        started = allShown = 0;
        AddController({}, c.after);  // no logos: both announcements at once
        controller->startingSceneIndex = c.index;
        w.Step(kDt);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(allShown, 1);
        const double shownAt = allShownAt;
        Run(c.after + 0.1f - 2 * kDt);
        EXPECT_TRUE(loads.empty()) << "too early: " << loads.front();
        Run(4 * kDt);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].substr(0, loads[0].find('@')), c.scene);
        EXPECT_GE(std::stod(loads[0].substr(loads[0].find('@') + 1)) - shownAt, c.after + 0.1 - 1e-4);
        Run(1.f);
        EXPECT_EQ(loads.size(), 1u) << "the sequence runs once";
    }
}

// A tap gives the logos way: the one showing goes at once and the rest are
// passed over; both announcements still come, in order, and the load follows
// after its pause.
TEST_F(SplashTest, ATapGivesTheLogosWayAndTheAnnouncementsStillComeInOrder) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "Space" : "tap");
        loads.clear();
        groups.clear();
        started = allShown = 0;
        SplashLogo* first = AddLogo(1.f, 2.f);
        SplashLogo* second = AddLogo(1.f, 2.f);
        AddController({first, second});
        Run(1.5f);  // the first logo is up
        ASSERT_EQ(started, 1);
        ASSERT_GT(groups[0]->alpha, 0.f);
        if (key)
            w.input().Tap(Key::Space);
        else
            w.input().Press({100, 100});
        const double tappedAt = w.clock().time;
        const std::vector<Frame> frames = Run(1.f);
        if (!key) w.input().Release({100, 100});
        ASSERT_EQ(allShown, 1);
        EXPECT_GT(allShownAt, startedAt);
        EXPECT_LE(allShownAt - tappedAt, 3 * kDt) << "at once";
        for (const Frame& f : frames) EXPECT_EQ(f.alphas[1], 0.f) << "the second logo is passed over";
        EXPECT_EQ(frames.back().alphas[0], 0.f);
        ASSERT_EQ(loads.size(), 1u);
        const double loadAt = std::stod(loads[0].substr(5));
        EXPECT_GE(loadAt - allShownAt, 0.1 - 1e-4);
        // The splash scene is gone with the load; the next case builds anew.
        w.LoadScene("Splash");
        w.FlushSceneLoads();
    }
}
