// The milestone logger: which report each milestone sends, its "KPIs: " lines,
// its silence once destroyed, and what a run from the splash scene reports.
#include "analytics/analytics_logs.h"

#include "analytics/analytics_fixture.h"
#include "game/cheats/developer_tools.h"
#include "game/game_fixture.h"
#include "game/interface/canvas_manager.h"
#include "game/level_management/monoscene/level_manager.h"
#include "game/progress/game_manager.h"
#include "game/template_screens/win_screen.h"
#include "maker/morvo_utils/debug_canvas.h"
#include "maker/vantrel/splash_screen_controller.h"
#include "platform/ui/button.h"

using namespace platform::sdk;
using analytics_testing::AnalyticsFixture;
using Wobbla::AnalyticsLogs;

namespace {

// One row of the milestone table. raise fires the static event as the game would, line is the
// exact log text expected while logKpis is on, and report is compared field by field with the
// record that arrives. event serves as the label in failure traces.
struct Milestone {
    const char* event;
    std::function<void()> raise;
    const char* line;
    SdkRecord report;  // what reaches the analytics SDK
};

// Expected design event. The text travels in the record's name, and a number, when there is one,
// in its value rather than in the parameters: Design("Tapped Next", 5.0) has value 5.0 and no
// parameters.
SdkRecord Design(std::string name, std::optional<double> value = {}) {
    return {kAnalyticsSdk, "design", std::move(name), value, {}};
}
// Expected progression event. Here the name holds the status and the level goes into the
// progression01 parameter, so Progression("Complete", "Level 5") is a record named Complete with
// progression01 = "Level 5".
SdkRecord Progression(const char* status, std::string level) {
    return {kAnalyticsSdk, "progression", status, std::nullopt, {{"progression01", std::move(level)}}};
}

/// With the progress counter at 4, the level being played shows as 5.
std::vector<Milestone> Milestones() {
    // Three rows depend on the counter the fixture sets: with CurrentLevel at 4, win and start
    // report "Level 5" and the next button sends 5.0. OnLoadingScene instead reports the number it
    // is raised with, so 12 appears in the text whatever the counter says, and the scene name
    // "Boot" is left out.
    return {
        {"OnSplashScreenStarted", [] { Vantrel::SplashScreenController::OnSplashScreenStarted.Raise(); },
         "KPIs: Initializing SplashScreen", Design("Initializing SplashScreen")},
        {"OnAllLogosShowed", [] { Vantrel::SplashScreenController::OnAllLogosShowed.Raise(); },
         "KPIs: Loading FirstGameScene", Design("Loading FirstGameScene")},
        {"GameManager.OnInitialization", [] { Gloopa::GameManager::OnInitialization.Raise(); },
         "KPIs: Initializing GameManager", Design("Initializing GameManager")},
        {"GameManager.OnLoadingScene", [] { Gloopa::GameManager::OnLoadingScene.Raise("Boot", 12); },
         "KPIs: level loaded", Design("Loaded level: 12")},
        {"LevelManager.OnWinGame", [] { Gloopa::MonosceneLevelManagement::LevelManager::OnWinGame.Raise(); },
         "KPIs: level finished", Progression("Complete", "Level 5")},
        {"WinScreen.OnNextButton", [] { Gloopa::WinScreen::OnNextButton.Raise(); },
         "KPIs: tapped the next button", Design("Tapped Next", 5.0)},
        {"CanvasManager.OnStartScreenClosed", [] { Gloopa::CanvasManager::OnStartScreenClosed.Raise(); },
         "KPIs: level started", Progression("Start", "Level 5")},
    };
}

// Puts one logger in an otherwise empty world with the level counter at a known value. The social
// SDK is not started here, so a milestone leaves a single record unless a test calls InitSocial.
class MilestoneTest : public AnalyticsFixture {
  public:
    AnalyticsLogs* logs = nullptr;
    // CurrentLevel is static and outlives the world, so its value is kept here and put back in
    // TearDown; otherwise the 4 would leak into later tests.
    int savedLevel = 0;
    void SetUp() override {
        AnalyticsFixture::SetUp();
        savedLevel = Gloopa::GameManager::CurrentLevel;
        Gloopa::GameManager::CurrentLevel = 4;
        logs = world->CreateObject("AnalyticsLogs")->AddComponent<AnalyticsLogs>();
        Frames(1);  // subscribes on start
        // Drops whatever creating and starting the logger recorded, so the tests count from zero.
        rec->Clear();
    }
    void TearDown() override {
        Gloopa::GameManager::CurrentLevel = savedLevel;
        AnalyticsFixture::TearDown();
    }
};

}  // namespace

// Runs the whole table twice on the same logger, first with logKpis on, then off. Because the flag
// changes after the logger has subscribed, this also shows that it is read when a milestone is
// raised, not when the logger starts.
TEST_F(MilestoneTest, EachMilestoneSendsOneReportAndWritesItsLineFirstWhenAsked) {
    for (bool logKpis : {true, false}) {
        logs->logKpis = logKpis;
        for (const Milestone& m : Milestones()) {
            SCOPED_TRACE(std::string(m.event) + (logKpis ? " with lines" : " silent"));
            rec->Clear();
            logLines.clear();
            // The line comes before the report: note the records present when it is written.
            size_t recordsAtLine = 99;
            // The address of key identifies the extra listener, so it can be added and removed
            // without touching the fixture's own listener, which is registered under this.
            const int key = 0;
            platform::Log::messageReceived().Add(
                &key, [&](const std::string&, const std::string&, platform::LogType) {
                    recordsAtLine = rec->records.size();
                });
            m.raise();
            // Must come before the iteration ends: the listener holds references to recordsAtLine
            // and is known by the address of key, and both go out of scope there.
            platform::Log::messageReceived().Remove(&key);
            // Stops the test when the count is wrong, as the next check indexes records[0].
            ASSERT_EQ(rec->records.size(), 1u) << Records();
            EXPECT_TRUE(rec->records[0].SameContent(m.report)) << Records();
            if (logKpis) {
                EXPECT_EQ(logLines, std::vector<std::string>{m.line});
                // 0 means the line was written before the report was recorded, 1 would mean after
                // it, and an untouched 99 that the listener never ran.
                EXPECT_EQ(recordsAtLine, 0u);
            } else {
                // The streamed message is evaluated only when the check fails, that is when
                // logLines has an element, so front() is not called on an empty vector.
                EXPECT_TRUE(logLines.empty()) << logLines.front();
            }
        }
    }
}

TEST_F(MilestoneTest, ReportsReachTheSocialSdkOnceItIsReady) {
    // Also clears the recorder, so the start-up records of the SDK don't count among the two
    // events below.
    InitSocial();
    Gloopa::GameManager::OnLoadingScene.Raise("Boot", 12);
    Gloopa::CanvasManager::OnStartScreenClosed.Raise();
    // Both SDKs have reports by now; the filter keeps the social SDK's app events in the order
    // they were sent.
    const auto apps = rec->Of(kSocialSdk, "app_event");
    ASSERT_EQ(apps.size(), 2u) << Records();
    EXPECT_EQ(apps[0].name, "Loaded level: 12");
    EXPECT_EQ(apps[1].name, "fb_mobile_level_achieved");
    // The level goes out as text, not as a number: counter 4, shown as level 5, sent as "5".
    EXPECT_EQ(apps[1].params, (ParamMap{{"fb_level", std::string("5")}}));
}

TEST_F(MilestoneTest, KeptAcrossLoadsAndDeafOnceDestroyed) {
    world->LoadScene("Boot");
    Frames(1);
    Vantrel::SplashScreenController::OnAllLogosShowed.Raise();
    // The recorder was not cleared after the load, so a count of 1 also shows that the load itself
    // sent nothing.
    EXPECT_EQ(rec->records.size(), 1u) << "still listening after a scene load";

    // The frame after Destroy lets the removal finish before the recorder is cleared. logs must
    // not be used from here on; the events are static and can still be raised without it.
    world->Destroy(logs->gameObject());
    Frames(1);
    rec->Clear();
    for (const Milestone& m : Milestones()) m.raise();
    EXPECT_TRUE(rec->records.empty()) << Records();
}

// A run from the project's splash scene: the reports of start-up and of the
// first level, in order, with the social SDK ready from the first frame.
class MilestoneRoadTest : public game_testing::GameFixture {
  public:
    // Non-owning: the sink takes the recorder over in SetUp, and this pointer is for reading the
    // records.
    MemoryRecorder* rec = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        // The game's and the SDKs' state is static and survives from one test to the next. It is
        // reset before anything loads, so that the run begins as a fresh player's with neither SDK
        // started.
        Gloopa::GameManager::ResetStaticsForTests();
        SocialSdk::ResetForTests();
        AnalyticsSdk::ResetForTests();
        auto r = std::make_unique<MemoryRecorder>();
        rec = r.get();
        SdkEvents::SetSink(std::move(r));
        UseSceneFiles();
    }
    void TearDown() override {
        GameFixture::TearDown();
        SocialSdk::ResetForTests();
        Gloopa::GameManager::ResetStaticsForTests();
    }
};

TEST_F(MilestoneRoadTest, SplashThroughTheFirstLevelStart) {
    // The error count is shared by the whole process, so the test compares it with this starting
    // value rather than with 0.
    const int errorsBefore = platform::Log::ErrorCount();
    LoadNow("Splash");
    Seconds(4.5f);
    ASSERT_EQ(ActiveSceneName(), "Level2") << "a fresh player goes on to the level after the first";
    // The first level after launch waits on its start screen; the player taps it.
    auto* canvas = world->FindObjectOfType<Gloopa::CanvasManager>();
    ASSERT_NE(canvas, nullptr);
    canvas->DeactivateStartScreen();
    Frames(2);
    EXPECT_EQ(platform::Log::ErrorCount(), errorsBefore) << (logLines.empty() ? "" : logLines.back());

    std::vector<std::string> analytics, social;
    // Flattens a record to kind:name plus its parameters as JSON. The colon is written even for an
    // empty name, which is why the expected list has "initialize:".
    for (const SdkRecord& r : rec->Of(kAnalyticsSdk))
        analytics.push_back(r.kind + ":" + r.name + (r.params.empty() ? "" : " " + ParamsToJson(r.params)));
    // Leaves the colon out when the name is empty and drops the parameters, so start-up shows as
    // plain "initialize" and "activate_app".
    for (const SdkRecord& r : rec->Of(kSocialSdk))
        social.push_back(r.kind + (r.name.empty() ? "" : ":" + r.name));
    // Comparing whole lists checks the order and rules out extra reports. The loaded level is
    // reported as LevelCount although the active scene is Level2, while the start reports "Level
    // 2".
    EXPECT_EQ(analytics, (std::vector<std::string>{
                             "initialize:",
                             "design:Initializing SplashScreen",
                             "design:Loading FirstGameScene",
                             "design:Initializing GameManager",
                             "design:Loaded level: " + std::to_string(Gloopa::GameManager::LevelCount),
                             R"(progression:Start {"progression01":"Level 2"})",
                         }));
    // activate_app stands before the first app event: the SDK was ready by the time the splash
    // milestone was raised, so no milestone is missing on this side.
    EXPECT_EQ(social, (std::vector<std::string>{
                          "initialize",
                          "activate_app",
                          "app_event:Initializing SplashScreen",
                          "app_event:Loading FirstGameScene",
                          "app_event:Initializing GameManager",
                          "app_event:Loaded level: " + std::to_string(Gloopa::GameManager::LevelCount),
                          "app_event:fb_mobile_level_achieved",
                      }));
    EXPECT_TRUE(Logged("KPIs: Initializing SplashScreen"));
    EXPECT_TRUE(Logged("[FacebookSDK] Initialized"));
}

// A run begun in a level scene (--scene LevelN) reports too: the logging
// objects travel with the level's game manager, once, and the level's own
// number is the one reported.
TEST_F(MilestoneRoadTest, ARunBegunInALevelSceneReportsThatLevel) {
    LoadNow("Level5");
    Frames(2);
    EXPECT_EQ(world->FindObjectsOfType<Wobbla::AnalyticsLogs>().size(), 1u);
    EXPECT_EQ(world->FindObjectsOfType<AnalyticsManager>().size(), 1u);
    world->FindObjectOfType<Gloopa::CanvasManager>()->DeactivateStartScreen();
    Frames(2);
    std::vector<std::string> analytics;
    for (const SdkRecord& r : rec->Of(kAnalyticsSdk))
        analytics.push_back(r.kind + ":" + r.name + (r.params.empty() ? "" : " " + ParamsToJson(r.params)));
    ASSERT_FALSE(analytics.empty());
    // Just the two ends are checked: the analytics SDK starts before anything is reported, and
    // closing the start screen gives the latest report.
    EXPECT_EQ(analytics.front(), "initialize:");
    EXPECT_EQ(analytics.back(), R"(progression:Start {"progression01":"Level 5"})");
    // The next level's scene brings its own copies, which remove themselves.
    LoadNow("Level6");
    Frames(2);
    EXPECT_EQ(world->FindObjectsOfType<Wobbla::AnalyticsLogs>().size(), 1u);
    EXPECT_EQ(world->FindObjectsOfType<AnalyticsManager>().size(), 1u);
}

// The debug panel's Restart starts the game afresh: one level manager, one
// milestone logger, the first level loaded again with its start screen, and
// every milestone reported once.
TEST_F(MilestoneRoadTest, DebugPanelRestartStartsAfreshWithOneLoggerAndOneManager) {
    LoadNow("Splash");
    Seconds(4.5f);
    ASSERT_EQ(ActiveSceneName(), "Level2");
    world->FindObjectOfType<Gloopa::CanvasManager>()->DeactivateStartScreen();
    ASSERT_GT(Gloopa::SpawnDeveloperTools(*world), 0);
    Frames(2);
    // The true argument includes inactive objects; the panel is switched on only afterwards.
    auto* panel = world->FindObjectOfType<MorvoUtils::DebugCanvas>(true);
    ASSERT_NE(panel, nullptr);
    panel->gameObject()->SetActive(true);  // as the DEV button brings it up
    panel->Setup();
    rec->Clear();
    // Index of the first load the restart causes. If loads held 2 entries at this point, loads[2]
    // has to be "Splash"; the size check after the click keeps that index in range.
    const size_t loadsBefore = loads.size();
    panel->resetGame->Click();
    Seconds(4.5f);
    ASSERT_GT(loads.size(), loadsBefore);
    EXPECT_EQ(loads[loadsBefore], "Splash");
    ASSERT_EQ(ActiveSceneName(), "Level2") << "a level loads again";
    EXPECT_EQ(world->FindObjectsOfType<Gloopa::GameManager>().size(), 1u);
    EXPECT_EQ(world->FindObjectsOfType<Wobbla::AnalyticsLogs>().size(), 1u);
    EXPECT_EQ(world->FindObjectsOfType<MorvoUtils::DebugCanvas>(true).size(), 1u) << "the tools stay";
    auto* canvas = world->FindObjectOfType<Gloopa::CanvasManager>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->startScreen->activeInHierarchy()) << "a fresh session starts on its start screen";
    canvas->DeactivateStartScreen();
    Frames(2);
    // Counts analytics records alone, since the social SDK gets a copy of the same milestone and
    // would double managerInits. starts counts progression records of any status, so 1 also means
    // that no level was reported complete or failed.
    int managerInits = 0, starts = 0;
    for (const SdkRecord& r : rec->Of(kAnalyticsSdk)) {
        managerInits += r.name == "Initializing GameManager";
        starts += r.kind == "progression";
    }
    EXPECT_EQ(managerInits, 1);
    EXPECT_EQ(starts, 1);
}
