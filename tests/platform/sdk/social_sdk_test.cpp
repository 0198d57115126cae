// The social SDK is ready only on a later frame, like a real one, and takes
// nothing before that.
#include "platform/sdk/social_sdk.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/sdk/memory_recorder.h"

using namespace platform;
using namespace platform::sdk;

namespace {

// The SDK and its sink are static state shared by the whole process, so the SDK is reset both
// before and after each test. Stepping w is what moves a pending Init forward.
struct SocialSdkTest : ::testing::Test {
    World w;
    MemoryRecorder* rec = nullptr;
    void SetUp() override {
        SocialSdk::ResetForTests();
        auto r = std::make_unique<MemoryRecorder>();
        // SetSink takes ownership, so the raw pointer has to be taken before the move. It is
        // usable only while this recorder stays installed.
        rec = r.get();
        SdkEvents::SetSink(std::move(r));
    }
    void TearDown() override { SocialSdk::ResetForTests(); }
};

}  // namespace

TEST_F(SocialSdkTest, InitCompletesOnALaterFrameAndOnlyThenTakesEvents) {
    for (int delay : {1, 3}) {
        SCOPED_TRACE(delay);
        SocialSdk::ResetForTests();
        rec->Clear();
        SocialSdk::Configure({.initFrames = delay, .initSucceeds = true});
        int completions = 0;
        bool readyInCallback = false;
        SocialSdk::Init([&] {
            ++completions;
            readyInCallback = SocialSdk::IsInitialized();
        });
        SocialSdk::ActivateApp();
        SocialSdk::LogAppEvent("early");
        // For a delay of 3 this loop runs frames 1 and 2, both still not ready, and the Step after
        // it is the third, which completes. For a delay of 1 the loop does not run at all.
        for (int f = 1; f < delay; ++f) {
            w.Step(1.f / 60.f);
            EXPECT_FALSE(SocialSdk::IsInitialized()) << "frame " << f;
        }
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(SocialSdk::IsInitialized()) << "not in the frame Init was called";
        w.Step(1.f / 60.f);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(readyInCallback) << "the callback sees the SDK ready";
        EXPECT_EQ(SocialSdk::PendingInits(), 0);

        const ParamMap params = {{"k", int32_t{3}}};
        SocialSdk::ActivateApp();
        SocialSdk::LogAppEvent("late", std::nullopt, &params);
        // The two calls made before completion left nothing behind, neither recorded nor queued
        // for later. What remains is the initialize record and the two calls made once ready.
        ASSERT_EQ(rec->records.size(), 3u);
        EXPECT_EQ(rec->records[0].kind, "initialize");
        EXPECT_EQ(rec->records[1].kind, "activate_app");
        EXPECT_EQ(rec->records[2].kind, "app_event");
        EXPECT_EQ(rec->records[2].name, "late");
        EXPECT_EQ(rec->records[2].params, params);
        EXPECT_FALSE(rec->records[2].value.has_value());
        EXPECT_EQ(rec->records[2].frame, w.clock().frameCount);
    }
}

// The callback reports that Init has finished, not that it worked, so a caller has to ask
// IsInitialized before relying on the SDK.
TEST_F(SocialSdkTest, FailedInitStillCallsBackButStaysUninitialised) {
    SocialSdk::Configure({.initFrames = 1, .initSucceeds = false});
    int completions = 0;
    SocialSdk::Init([&] { ++completions; });
    w.RunFor(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    SocialSdk::LogAppEvent("dropped");
    EXPECT_EQ(rec->Of(kSocialSdk, "app_event").size(), 0u);
}

// The inner Init is registered while the outer one is completing. It must wait for the next Step,
// not be finished in the same pass.
TEST_F(SocialSdkTest, CallbackMayStartAnotherInit) {
    int second = 0;
    SocialSdk::Init([&] { SocialSdk::Init([&] { ++second; }); });
    w.Step(1.f / 60.f);
    EXPECT_EQ(second, 0) << "the inner Init completes on a later frame too";
    w.Step(1.f / 60.f);
    EXPECT_EQ(second, 1);
}
