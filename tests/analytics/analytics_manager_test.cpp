// The facade: what each Log operation hands to each SDK, the manager's single
// start of both SDKs, and the social SDK's start-up and resume lines.
#include "analytics/analytics_fixture.h"
#include "analytics/facebook_manager.h"

using namespace platform::sdk;
using analytics_testing::AnalyticsFixture;

namespace {

// Expected record of the analytics SDK. The parameters come before the value because few cases
// have a value; the custom event with a number passes {} to reach it.
SdkRecord Analytics(const char* kind, std::string name, ParamMap params = {},
                    std::optional<double> value = {}) {
    return {kAnalyticsSdk, kind, std::move(name), value, std::move(params)};
}
// Expected app event of the social SDK. Its value field stays empty; a number travels as a
// parameter instead, so the 6 of "Tapped Next" is value 6.0 for analytics but {"Value", 6.0} here.
SdkRecord App(std::string name, ParamMap params = {}) {
    return {kSocialSdk, "app_event", std::move(name), std::nullopt, std::move(params)};
}

// One facade call with the record each SDK should get from it. call is the label shown in failure
// traces.
struct FacadeCase {
    const char* call;
    std::function<void()> send;
    SdkRecord analytics;
    SdkRecord app;
};

std::vector<FacadeCase> FacadeCases() {
    using S = std::string;
    // Overloads differ in more than the extra argument. A chapter moves the level to
    // progression02, and a start joins both as "2/5", while complete and fail send two int32
    // parameters instead of one double Value. Gains are Source with "From What", losses Sink with
    // "On What". The float amounts, such as 2.5f, are exact in binary, so they equal the doubles
    // expected here; 0.1f would not equal 0.1.
    return {
        {"LogLevelStartEvent(3)", [] { AnalyticsManager::LogLevelStartEvent(3); },
         Analytics("progression", "Start", {{"progression01", S("Level 3")}}),
         App("fb_mobile_level_achieved", {{"fb_level", S("3")}})},
        {"LogLevelStartEvent(2, 5)", [] { AnalyticsManager::LogLevelStartEvent(2, 5); },
         Analytics("progression", "Start",
                   {{"progression01", S("Chapter 2")}, {"progression02", S("Level 5")}}),
         App("fb_mobile_level_achieved", {{"fb_level", S("2/5")}})},
        {"LogLevelCompleteEvent(4)", [] { AnalyticsManager::LogLevelCompleteEvent(4); },
         Analytics("progression", "Complete", {{"progression01", S("Level 4")}}),
         App("Level completed", {{"Value", 4.0}})},
        {"LogLevelCompleteEvent(1, 12)", [] { AnalyticsManager::LogLevelCompleteEvent(1, 12); },
         Analytics("progression", "Complete",
                   {{"progression01", S("Chapter 1")}, {"progression02", S("Level 12")}}),
         App("Level completed", {{"Chapter", int32_t{1}}, {"Level", int32_t{12}}})},
        {"LogLevelFailEvent(7)", [] { AnalyticsManager::LogLevelFailEvent(7); },
         Analytics("progression", "Fail", {{"progression01", S("Level 7")}}),
         App("Level failed", {{"Value", 7.0}})},
        {"LogLevelFailEvent(3, 2)", [] { AnalyticsManager::LogLevelFailEvent(3, 2); },
         Analytics("progression", "Fail",
                   {{"progression01", S("Chapter 3")}, {"progression02", S("Level 2")}}),
         App("Level failed", {{"Chapter", int32_t{3}}, {"Level", int32_t{2}}})},
        {"LogCurrencyGainEvent", [] { AnalyticsManager::LogCurrencyGainEvent(10.f, "coins", "level end"); },
         Analytics("resource", "Source",
                   {{"currency", S("Currency")},
                    {"amount", 10.0},
                    {"itemType", S("coins")},
                    {"itemId", S("level end")}}),
         App("Resource Gained", {{"Resource Name", S("Currency")},
                                 {"Amount", 10.0},
                                 {"Resource Type", S("coins")},
                                 {"From What", S("level end")}})},
        {"LogCurrencyUseEvent", [] { AnalyticsManager::LogCurrencyUseEvent(2.5f, "coins", "skin"); },
         Analytics(
             "resource", "Sink",
             {{"currency", S("Currency")}, {"amount", 2.5}, {"itemType", S("coins")}, {"itemId", S("skin")}}),
         App("Resource Lost", {{"Resource Name", S("Currency")},
                               {"Amount", 2.5},
                               {"Resource Type", S("coins")},
                               {"On What", S("skin")}})},
        {"LogLifeGainEvent", [] { AnalyticsManager::LogLifeGainEvent(1.f, "ad"); },
         Analytics(
             "resource", "Source",
             {{"currency", S("Life")}, {"amount", 1.0}, {"itemType", S("lifepoints")}, {"itemId", S("ad")}}),
         App("Resource Gained", {{"Resource Name", S("Life")},
                                 {"Amount", 1.0},
                                 {"Resource Type", S("lifepoints")},
                                 {"From What", S("ad")}})},
        {"LogLifeLostEvent", [] { AnalyticsManager::LogLifeLostEvent(1.f, "spike"); },
         Analytics("resource", "Sink",
                   {{"currency", S("Life")},
                    {"amount", 1.0},
                    {"itemType", S("lifepoints")},
                    {"itemId", S("spike")}}),
         App("Resource Lost", {{"Resource Name", S("Life")},
                               {"Amount", 1.0},
                               {"Resource Type", S("lifepoints")},
                               {"On What", S("spike")}})},
        {"LogCustomResourceGainEvent",
         [] { AnalyticsManager::LogCustomResourceGainEvent("Gems", 3.f, "premium", "shop"); },
         Analytics(
             "resource", "Source",
             {{"currency", S("Gems")}, {"amount", 3.0}, {"itemType", S("premium")}, {"itemId", S("shop")}}),
         App("Resource Gained", {{"Resource Name", S("Gems")},
                                 {"Amount", 3.0},
                                 {"Resource Type", S("premium")},
                                 {"From What", S("shop")}})},
        {"LogCustomResourceLostEvent",
         [] { AnalyticsManager::LogCustomResourceLostEvent("Gems", 4.f, "premium", "hat"); },
         Analytics(
             "resource", "Sink",
             {{"currency", S("Gems")}, {"amount", 4.0}, {"itemType", S("premium")}, {"itemId", S("hat")}}),
         App("Resource Lost", {{"Resource Name", S("Gems")},
                               {"Amount", 4.0},
                               {"Resource Type", S("premium")},
                               {"On What", S("hat")}})},
        {"LogCustomEvent(name)", [] { AnalyticsManager::LogCustomEvent("Opened Shop"); },
         Analytics("design", "Opened Shop"), App("Opened Shop")},
        {"LogCustomEvent(name, value)", [] { AnalyticsManager::LogCustomEvent("Tapped Next", 6.f); },
         Analytics("design", "Tapped Next", {}, 6.0), App("Tapped Next", {{"Value", 6.0}})},
    };
}

}  // namespace

// Adds nothing to the fixture but a suite name. No manager exists and the social SDK is not ready
// until a test arranges it.
class FacadeTest : public AnalyticsFixture {};

// Goes through the table with both SDKs listening. The recorder keeps arrival order, so index 0
// being the analytics record and index 1 the app event proves the order of sending as well as the
// content.
TEST_F(FacadeTest, EachOperationSendsItsAnalyticsEventThenItsAppEvent) {
    InitSocial();
    for (const FacadeCase& c : FacadeCases()) {
        SCOPED_TRACE(c.call);
        rec->Clear();
        c.send();
        // Stops the test on a wrong count, because both records are indexed next.
        ASSERT_EQ(rec->records.size(), 2u) << Records();
        EXPECT_TRUE(rec->records[0].SameContent(c.analytics)) << Records();
        EXPECT_TRUE(rec->records[1].SameContent(c.app)) << Records();
    }
    // Neither the fixture nor the table creates a manager, so all the calls above went through as
    // static functions.
    EXPECT_FALSE(AnalyticsManager::IsInstanced()) << "the operations need no manager";
}

// The same table without InitSocial: the fixture's reset leaves the social SDK unstarted, so the
// app event of each pair is missing and the analytics record is unchanged.
TEST_F(FacadeTest, WithTheSocialSdkNotReadyOnlyTheAnalyticsSdkHearsAndNothingIsLogged) {
    for (const FacadeCase& c : FacadeCases()) {
        SCOPED_TRACE(c.call);
        rec->Clear();
        c.send();
        ASSERT_EQ(rec->records.size(), 1u) << Records();
        EXPECT_TRUE(rec->records[0].SameContent(c.analytics)) << Records();
    }
    // Checked once after the loop, so it covers the whole table. The facade stays quiet here,
    // whereas calling FacebookManager::LogEvent directly in this state writes a line.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(FacadeTest, FirstManagerStartsBothSdksOnceAndOutlivesSceneLoads) {
    AnalyticsManager* first = nullptr;
    // The fixture's scene factory runs these builders by scene name during a load, so each manager
    // is created inside the scene being loaded. first is captured by reference and filled in by
    // the Splash load.
    scenes["Splash"] = [&](platform::World&) { first = AddManager(); };
    scenes["Boot"] = [&](platform::World&) { AddManager(); };
    world->LoadScene("Splash");
    // Carries out the load without stepping a frame. That leaves a moment to see the social SDK
    // asked to initialize but not yet ready; a call to Frames would already have completed it.
    world->FlushSceneLoads();
    ASSERT_TRUE(AnalyticsManager::IsInstanced());
    EXPECT_EQ(AnalyticsManager::instance.Get(), first);
    EXPECT_EQ(rec->Of(kSocialSdk, "initialize").size(), 1u);
    EXPECT_EQ(rec->Of(kAnalyticsSdk, "initialize").size(), 1u);
    EXPECT_TRUE(AnalyticsSdk::IsInitialized());
    EXPECT_FALSE(SocialSdk::IsInitialized()) << "ready only on a later frame";

    Frames(1);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(CountLogged("[FacebookSDK] Initialized"), 1);
    // Activation follows from the completed initialization, so it is looked for after the frame
    // and not beside the initialize checks above.
    EXPECT_EQ(rec->Of(kSocialSdk, "activate_app").size(), 1u);

    // Loading another scene that holds a manager: the kept one stays, the new one goes.
    world->LoadScene("Boot");
    Frames(2);
    EXPECT_EQ(AnalyticsManager::instance.Get(), first);
    // The true argument counts inactive objects too, so a duplicate that was merely switched off
    // would still be noticed.
    EXPECT_EQ(world->FindObjectsOfType<AnalyticsManager>(true).size(), 1u);
    // Shows how the first manager survives: its object lives in the persistent scene, which the
    // load of "Boot" does not replace.
    EXPECT_EQ(first->gameObject()->scene(), &world->PersistentScene());
    // The recorder is not cleared in this test, so these are totals since the start; 1 means the
    // second manager added no start or activation of its own.
    EXPECT_EQ(rec->Of(kSocialSdk, "initialize").size(), 1u) << "not started again";
    EXPECT_EQ(rec->Of(kAnalyticsSdk, "initialize").size(), 1u);
    EXPECT_EQ(rec->Of(kSocialSdk, "activate_app").size(), 1u);
}

// Covers the three outcomes of StartSDK: initialization succeeds, initialization fails, or the SDK
// was ready beforehand. The app is activated in the first and the last, and a failure activates
// nothing.
TEST_F(FacadeTest, StartSdkLinesForEachSdkState) {
    struct Case {
        // Whether the SDK is brought up before StartSDK is called, which selects the "Already
        // initialized" path.
        bool readyBefore;
        bool initSucceeds;
        const char* line;
        size_t activations;
    };
    for (const Case c : {Case{false, true, "[FacebookSDK] Initialized", 1},
                         Case{false, false, "[FacebookSDK] Error initializing", 0},
                         Case{true, true, "[FacebookSDK] Already initialized, activating App", 1}}) {
        SCOPED_TRACE(c.line);
        // The SDK's state is static, so without this reset the second row would find it still
        // ready from the first.
        SocialSdk::ResetForTests();
        if (c.readyBefore) InitSocial();
        // Set after InitSocial, so that a row's outcome applies to StartSDK and not to the
        // preparation before it.
        SocialSdk::Configure({.initFrames = 1, .initSucceeds = c.initSucceeds});
        // InitSocial has run a start-up of its own in the last row; clearing the records and the
        // lines leaves just what StartSDK causes.
        rec->Clear();
        logLines.clear();
        FacebookManager::StartSDK();
        // Initialization is set to take one frame, so two are enough for its completion and the
        // line it writes.
        Frames(2);
        // Compares the whole list, so a second line, such as both "Initialized" and "Already
        // initialized", would fail too.
        EXPECT_EQ(logLines, std::vector<std::string>{c.line});
        EXPECT_EQ(rec->Of(kSocialSdk, "activate_app").size(), c.activations) << Records();
    }
}

// Calls the social wrapper directly, before and after the SDK is ready. Before, the event gives
// one log line naming it and no app event; after, it gives the app event and no line.
TEST_F(FacadeTest, LogEventSaysSoWhenTheSdkIsNotReady) {
    FacebookManager::LogEvent("fb_custom", {{"k", std::string("v")}});
    EXPECT_EQ(logLines, std::vector<std::string>{
                            "[FacebookSDK] Trying to log event 'fb_custom' but the SDK is not initialized"});
    EXPECT_TRUE(rec->Of(kSocialSdk, "app_event").empty());

    InitSocial();
    // Start-up and the first call have left lines behind; without this the check for silence below
    // would fail on them.
    logLines.clear();
    FacebookManager::LogEvent("fb_custom", {{"k", std::string("v")}});
    EXPECT_TRUE(logLines.empty());
    ASSERT_EQ(rec->records.size(), 1u);
    EXPECT_TRUE(rec->records[0].SameContent(App("fb_custom", {{"k", std::string("v")}})));
}

TEST_F(FacadeTest, ResumingActivatesTheAppPausingDoesNothing) {
    // Added before InitSocial, whose clearing of the recorder then also removes anything the
    // component sent while starting.
    auto* fb = world->CreateObject("Facebook")->AddComponent<FacebookManager>();
    InitSocial();
    world->SetPaused(true);
    // Looks at the whole recorder, not just the activations: pausing must send nothing to either
    // SDK.
    EXPECT_TRUE(rec->records.empty()) << Records();
    world->SetPaused(false);
    EXPECT_EQ(rec->Of(kSocialSdk, "activate_app").size(), 1u) << Records();
    // With the check above, this means the activation is the sole record that resuming causes; the
    // SDK is ready, so it is not initialized again.
    EXPECT_EQ(rec->records.size(), 1u) << Records();

    // Not initialised on resume: initialise first, activate when that completes.
    SocialSdk::ResetForTests();
    rec->Clear();
    // The hook is called directly because the world is already running again at this point. false
    // means resuming.
    fb->OnApplicationPause(false);
    // The request goes out during the call itself, but activation has to wait for the frame that
    // completes it: initialize is 1 and activate_app 0 here, and activate_app becomes 1 after
    // Frames(1).
    EXPECT_EQ(rec->Of(kSocialSdk, "initialize").size(), 1u);
    EXPECT_TRUE(rec->Of(kSocialSdk, "activate_app").empty());
    Frames(1);
    EXPECT_EQ(rec->Of(kSocialSdk, "activate_app").size(), 1u) << Records();
}
