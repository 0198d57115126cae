// The chapter flows' screens and their link to the gameplay, through the
// shipped "Game" scene and its first level scene: tap to play, win with the
// progress bar's passage before the next button, lose and retry.
#include <gtest/gtest.h>

#include "game/ball/ball_movement.h"
#include "game/cheats/developer_tools.h"
#include "game/cheats/hacker_helper.h"
#include "game/game_fixture.h"
#include "game/level_management/multiscene/game_manager.h"
#include "game/level_management/multiscene/level_manager.h"
#include "game/stage/gameplay_manager.h"
#include "game/template_screens/lose_screen.h"
#include "game/template_screens/tap_to_play.h"
#include "game/template_screens/win_screen.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace {

namespace Multi = Gloopa::MultisceneLevelManagement;

// Starts every test on the first level of the scenes read from the asset files, waiting for the
// tap. The object paths used below must match the hierarchy in those files.
class ChapterScreensTest : public game_testing::GameFixture {
  public:
    void SetUp() override {
        GameFixture::SetUp();
        UseSceneFiles();
        world->SetBuildList({"Game", "ChapterLevel1", "ChapterLevel2"});
        Record(Gloopa::TapToPlay::OnTapped);
        Record(Gloopa::WinScreen::OnNextButton);
        Record(Gloopa::LoseScreen::OnRetryButton);
        Record(Multi::LevelManager::OnWinGame);
        Record(Multi::LevelManager::OnUnpauseGame);
        LoadNow("Game");
        Frames(3);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with the
        // wrong scene.
        ASSERT_EQ(ActiveSceneName(), "ChapterLevel1");
    }
    platform::SceneObject* Obj(const std::string& path) const { return world->Find(path); }
    // A path that finds nothing also counts as off. Each path checked as off is checked as on
    // elsewhere in these tests, which shows that it exists.
    bool On(const std::string& path) const {
        platform::SceneObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    void Click(const std::string& path) {
        platform::SceneObject* o = Obj(path);
        // Leaves only this helper, not the calling test: a missing object is reported with its
        // path and the test carries on.
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<platform::Button>()->Click();
    }
};

// Until the tap the level is paused and the ball has no gravity; the tap changes both. The screen
// takes one tap per showing, and waitingForTap holds that state.
TEST_F(ChapterScreensTest, TapStartsPlayOnceAndShowsTheLevelNumber) {
    EXPECT_TRUE(On("FlowCanvas/TapToPlay/TapButton"));
    EXPECT_FALSE(On("FlowCanvas/WinScreen/Panel"));
    EXPECT_FALSE(On("FlowCanvas/LoseScreen/Panel"));
    EXPECT_EQ(Obj("FlowCanvas/LevelLabel/Text")->GetComponent<platform::TextLabel>()->text, "Level 1");
    EXPECT_TRUE(On("FlowCanvas/TapToPlay/TapButton/ProgressBar"));
    platform::Rigidbody* ball = Gloopa::BallMovement::Instance()->rb.Get();
    EXPECT_FALSE(ball->useGravity);
    EXPECT_TRUE(Multi::LevelManager::GameIsPaused());

    auto* tap = Obj("FlowCanvas/TapToPlay")->GetComponent<Gloopa::TapToPlay>();
    Click("FlowCanvas/TapToPlay/TapButton");
    EXPECT_EQ(Count("TapToPlay.OnTapped"), 1);
    EXPECT_FALSE(tap->waitingForTap);
    EXPECT_FALSE(On("FlowCanvas/TapToPlay/TapButton"));
    EXPECT_FALSE(Multi::LevelManager::GameIsPaused());
    EXPECT_TRUE(ball->useGravity);
    // A second press (the button made pressable again) does nothing until the
    // screen is shown again.
    Obj("FlowCanvas/TapToPlay/TapButton")->SetActive(true);
    Click("FlowCanvas/TapToPlay/TapButton");
    EXPECT_EQ(Count("TapToPlay.OnTapped"), 1);
    // Showing the screen arms it again, so the same button counts a second tap.
    tap->Show();
    Click("FlowCanvas/TapToPlay/TapButton");
    EXPECT_EQ(Count("TapToPlay.OnTapped"), 2);
}

TEST_F(ChapterScreensTest, LevelEndWinsAndNextAppearsAfterTheBarThenAdvances) {
    // Raises the event of the gameplay side directly, which checks that the level manager of the
    // chapter flow listens to it without playing the level.
    Gloopa::GameplayManager::OnLevelEnded.Raise();
    EXPECT_EQ(Count("MultisceneLevelManagement.LevelManager.OnWinGame"), 1);
    EXPECT_TRUE(Multi::LevelManager::GameIsWon());
    EXPECT_TRUE(On("FlowCanvas/WinScreen/Panel"));
    EXPECT_FALSE(On("FlowCanvas/WinScreen/Panel/NextButton"));  // held back for the bar
    // The two waits bound the delay: the button is still hidden after 0.5 seconds and has appeared
    // by 2 seconds.
    Seconds(0.5f);
    EXPECT_FALSE(On("FlowCanvas/WinScreen/Panel/NextButton"));
    Seconds(1.5f);
    EXPECT_TRUE(On("FlowCanvas/WinScreen/Panel/NextButton"));
    // A win raised again while the screen is up shows it again, nothing more.
    Multi::LevelManager::WinGame();
    EXPECT_TRUE(On("FlowCanvas/WinScreen/Panel"));
    EXPECT_EQ(ActiveSceneName(), "ChapterLevel1");

    // Leaves time for the second showing to settle before the button is pressed.
    Seconds(2);
    Click("FlowCanvas/WinScreen/Panel/NextButton");
    EXPECT_EQ(Count("WinScreen.OnNextButton"), 1);
    Frames(2);
    EXPECT_EQ(ActiveSceneName(), "ChapterLevel2");
    EXPECT_EQ(prefs().GetInt("FakeLevel", -1), 2);
    // The advance went from slot 0 to slot 1 in the same chapter, and the label shows the fake
    // level, 2.
    EXPECT_EQ(prefs().GetInt("CurrentChapterLevel", -1), 1);
    EXPECT_EQ(Obj("FlowCanvas/LevelLabel/Text")->GetComponent<platform::TextLabel>()->text, "Level 2");
}

TEST_F(ChapterScreensTest, SpikeLosesAndRetryReloadsTheSameLevel) {
    Gloopa::GameplayManager::OnBallHitSpike.Raise();
    EXPECT_TRUE(Multi::LevelManager::GameIsLost());
    EXPECT_TRUE(On("FlowCanvas/LoseScreen/Panel"));
    EXPECT_FALSE(On("FlowCanvas/WinScreen/Panel"));
    // Taken after the loads of SetUp, so that the retry can be shown to add exactly one.
    const size_t before = loads.size();
    Record(Multi::GameManager::OnSceneReset);
    Click("FlowCanvas/LoseScreen/Panel/RetryButton");
    EXPECT_EQ(Count("LoseScreen.OnRetryButton"), 1);
    // The reset is announced during the click itself, with the scene name and an unchanged fake
    // level; the frames for the load are run only afterwards.
    ASSERT_EQ(Count("MultisceneLevelManagement.GameManager.OnSceneReset"), 1);
    EXPECT_EQ(Of("MultisceneLevelManagement.GameManager.OnSceneReset")[0].args,
              (std::vector<std::string>{"\"ChapterLevel1\"", "1"}));
    Frames(2);
    ASSERT_EQ(loads.size(), before + 1);
    EXPECT_EQ(loads.back(), "ChapterLevel1");
    EXPECT_EQ(prefs().GetInt("FakeLevel", -1), 1);
    EXPECT_FALSE(Multi::LevelManager::GameIsLost());  // a fresh level manager
    EXPECT_TRUE(On("FlowCanvas/TapToPlay/TapButton"));
}

// The cheats are raised as events here, which works without the developer tools. Each order is
// tried once, as the first result has to shut out the other.
TEST_F(ChapterScreensTest, CheatsWinOrLoseAnUnfinishedLevelOnly) {
    Gloopa::HackerHelper::OnMustHack.Raise(Gloopa::Hack::Lose);
    EXPECT_TRUE(On("FlowCanvas/LoseScreen/Panel"));
    Gloopa::HackerHelper::OnMustHack.Raise(Gloopa::Hack::Win);
    EXPECT_FALSE(On("FlowCanvas/WinScreen/Panel")) << "a lost level is finished";
    EXPECT_EQ(Count("MultisceneLevelManagement.LevelManager.OnWinGame"), 0);
    EXPECT_EQ(ActiveSceneName(), "ChapterLevel1");  // the main flow's cheats are not in these scenes

    // A retry gives an unfinished level again, which the opposite order needs.
    Click("FlowCanvas/LoseScreen/Panel/RetryButton");
    Frames(2);
    ASSERT_EQ(ActiveSceneName(), "ChapterLevel1");
    // Recorded only from this point, so the loss at the start of the test is not counted and the
    // expected number is 0.
    Record(Multi::LevelManager::OnLoseGame);
    Gloopa::HackerHelper::OnMustHack.Raise(Gloopa::Hack::Win);
    EXPECT_TRUE(On("FlowCanvas/WinScreen/Panel"));
    EXPECT_EQ(Count("MultisceneLevelManagement.LevelManager.OnWinGame"), 1);
    Gloopa::HackerHelper::OnMustHack.Raise(Gloopa::Hack::Lose);
    EXPECT_FALSE(On("FlowCanvas/LoseScreen/Panel")) << "a won level is finished";
    EXPECT_EQ(Count("MultisceneLevelManagement.LevelManager.OnLoseGame"), 0);
}

// Walks through one session, so the counts are running totals and every step relies on the screen
// left by the one before.
TEST_F(ChapterScreensTest, KeysAreTheMainFlowsAndCheatsComeOnlyWithTheDeveloperTools) {
    // F4 in a run without the developer tools: no cheat keys in the scenes.
    world->input().Tap(platform::Key::F4);
    Frames(2);
    EXPECT_EQ(Count("MultisceneLevelManagement.LevelManager.OnWinGame"), 0);
    // Space taps to play.
    world->input().Tap(platform::Key::Space);
    Frames(2);
    EXPECT_EQ(Count("TapToPlay.OnTapped"), 1);
    // Lose; Enter retries.
    Gloopa::GameplayManager::OnBallHitSpike.Raise();
    ASSERT_TRUE(On("FlowCanvas/LoseScreen/Panel"));
    world->input().Tap(platform::Key::Return);
    Frames(3);
    EXPECT_EQ(Count("LoseScreen.OnRetryButton"), 1);
    ASSERT_EQ(ActiveSceneName(), "ChapterLevel1");
    // With the developer tools, F4 wins the level once.
    ASSERT_GT(Gloopa::SpawnDeveloperTools(*world), 0);
    Frames(1);
    world->input().Tap(platform::Key::F4);
    Frames(2);
    EXPECT_EQ(Count("MultisceneLevelManagement.LevelManager.OnWinGame"), 1);
    ASSERT_TRUE(On("FlowCanvas/WinScreen/Panel"));
    // Space waits for the next button (held back for the progress bar).
    world->input().Tap(platform::Key::Space);
    Frames(2);
    // The early press is dropped, not kept for later: the total is still 1 after the second press,
    // once the button is there.
    EXPECT_EQ(Count("WinScreen.OnNextButton"), 0);
    Seconds(2.5f);
    ASSERT_TRUE(On("FlowCanvas/WinScreen/Panel/NextButton"));
    world->input().Tap(platform::Key::Space);
    Frames(3);
    EXPECT_EQ(Count("WinScreen.OnNextButton"), 1);
    EXPECT_EQ(ActiveSceneName(), "ChapterLevel2");
}

TEST_F(ChapterScreensTest, ShowSwitchesOnEveryDirectChildAndLeavesGrandchildren) {
    platform::SceneObject* screen = world->CreateObject("Screen");
    auto* ui = screen->AddComponent<Gloopa::ScreenUI>();
    platform::SceneObject* a = world->CreateObject("A", screen->transform());
    platform::SceneObject* b = world->CreateObject("B", screen->transform());
    platform::SceneObject* grandchild = world->CreateObject("G", b->transform());
    b->SetActive(false);
    grandchild->SetActive(false);
    // The screen object itself is off, which shows that Show changes the children and does not
    // switch its own object on.
    screen->SetActive(false);
    ui->Show();
    EXPECT_FALSE(screen->activeSelf());
    // These checks use activeSelf because the parent is still off, so activeInHierarchy would be
    // false for the children whatever Show did.
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // B was switched on but what lies below it keeps its own state, so parts hidden inside a panel
    // stay hidden when the screen is shown.
    EXPECT_FALSE(grandchild->activeSelf());
    ui->Hide();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

}  // namespace
