// Pause and settings in a shipped level: the pause button freezes the game and
// ignores the finger until RESUME, the window losing focus pauses too, RESTART
// LEVEL reloads unfrozen, and the settings switch the stored sound and
// steering sensitivity. The same menu in both chapter flows, where it also
// holds the flow's level paused and restarts through the flow.
#include "game/pause/pause_menu.h"

#include <gtest/gtest.h>

#include "game/audio/music_player.h"
#include "game/audio/sound_effects.h"
#include "game/ball/ball_movement.h"
#include "game/interface/canvas_manager.h"
#include "game/interface/stage_progress_hud.h"
#include "game/level_management/chapter_flow.h"
#include "game/level_management/monoscene/level_manager.h"
#include "game/level_management/multiscene/level_manager.h"
#include "game/pause/steering_sensitivity.h"
#include "game/progress/level.h"
#include "game/shipped_scenes_fixture.h"
#include "game/stage/stage.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"

using namespace Gloopa;

namespace {

// Base of both the plain level tests and the chapter flow tests below. The menu pointer belongs to
// the scene it was found in, so a test that reloads the level looks the menu up again instead of
// reusing it.
struct PausedLevel : game_testing::ShippedScenesFixture {
    PauseMenu* menu = nullptr;

    // The menu is handed over through the member because a fatal gtest assertion needs a function
    // that returns void. With closeStart false the level is left on its start screen, before play.
    void Enter(bool closeStart = true) {
        prefs().SetInt("TutorialShown", 1);
        GameManager::FirstLevelInSession = true;
        LoadNow("Level1");
        Frames(2);
        menu = world->FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        // Recording makes each raised event countable by name, which the "no steering while
        // paused" checks rely on.
        Record(BallMovement::OnBallMove);
        if (closeStart) {
            Tap("StartButton");
            Seconds(1.5f);  // the ball falls into the first stage and bounces
        }
    }
    platform::SceneObject* Obj(const std::string& name) { return world->Find(name); }
    // False for a missing object as well as for one that is inactive or sits under an inactive
    // parent. An expected false therefore says little about a mistyped name, so the tests also
    // expect the same names to show at some point.
    bool Showing(const std::string& name) {
        platform::SceneObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    // Asks for the current ball on each call, so no pointer to it has to be kept across a reload.
    platform::Vec3 BallAt() { return BallMovement::Instance()->transform()->position(); }
    /// A sideways swipe below the pause card, where a player would steer, then half a second.
    void SwipeBelowTheCard() {
        Press(100, 120);
        // Thirty steps of 10 take x from 110 to 400, which is where the finger is then released.
        // The frame after each step lets the game see a moving finger rather than one jump.
        for (int i = 1; i <= 30; ++i) {
            Drag(100.f + 10.f * static_cast<float>(i), 120);
            Frames(1);
        }
        Release(400, 120);
        Frames(30);
    }
};

}  // namespace

// Compares ball and clock before and after a swipe made under the pause, then again after RESUME.
// The second half matters: a ball that never moved at all would pass the first.
TEST_F(PausedLevel, PauseFreezesTheGameAndIgnoresTheFingerUntilResume) {
    Enter();
    ASSERT_TRUE(Showing("PauseButton"));
    Tap("PauseButton");
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
    for (const char* b : {"ResumeButton", "RestartLevelButton", "SettingsButton"})
        EXPECT_TRUE(Showing(b)) << b;
    EXPECT_FALSE(Showing("PauseButton"));

    const platform::Vec3 at = BallAt();
    const double t = platform::Time::time();
    // Enter has already run 1.5 s of play, so events from that time are dropped and the count
    // below covers the swipe alone.
    raised.clear();
    SwipeBelowTheCard();
    EXPECT_EQ(BallAt(), at);
    EXPECT_DOUBLE_EQ(platform::Time::time(), t);
    EXPECT_EQ(Count("BallMovement.OnBallMove"), 0) << "no steering while paused";

    Tap("ResumeButton");
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_FALSE(Showing("ResumeButton"));
    Seconds(0.5f);
    EXPECT_NE(BallAt(), at) << "the ball bounces on";
    EXPECT_GT(platform::Time::time(), t);
    EXPECT_TRUE(Showing("PauseButton"));
}

// SetPaused(true) on the world plays the part of the lost focus. It is sent once on the start
// screen and once in play, and only the second may open the menu.
TEST_F(PausedLevel, TheWindowLosingFocusPausesOnlyInPlayAndStaysPausedUntilResume) {
    Enter(false);
    world->SetPaused(true);  // on the start screen: nothing to freeze
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FALSE(Showing("PauseButton"));
    // Focus is given back before the start tap, so the level begins running and the next loss of
    // focus is a new one.
    world->SetPaused(false);
    Tap("StartButton");
    Seconds(1.f);
    world->SetPaused(true);
    Frames(1);
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_TRUE(Showing("ResumeButton"));
    world->SetPaused(false);  // focus back: the pause screen waits for the player
    Frames(2);
    EXPECT_TRUE(menu->IsPaused());
    Tap("ResumeButton");
    EXPECT_FALSE(menu->IsPaused());
}

TEST_F(PausedLevel, RestartLevelReloadsTheLevelUnfrozen) {
    Enter();
    Tap("PauseButton");
    // Enter already loaded "Level1", so the last entry alone would look right even without a
    // restart. The grown count proves that a new load took place.
    const int loadsBefore = static_cast<int>(loads.size());
    Tap("RestartLevelButton");
    Frames(2);
    EXPECT_GT(static_cast<int>(loads.size()), loadsBefore);
    EXPECT_EQ(loads.back(), "Level1");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    auto* fresh = world->FindObjectOfType<PauseMenu>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsPaused());
}

TEST_F(PausedLevel, SettingsSwitchTheStoredSoundAndSteeringSensitivity) {
    Enter();
    // Read before any setting changes. Each later expectation is this value times one factor, so a
    // step that multiplied the already changed value would fail on the second tap.
    const float authored = BallMovement::Instance()->inputSensibility;
    Tap("PauseButton");
    Tap("SettingsButton");
    ASSERT_TRUE(Showing("SoundSetting"));
    EXPECT_EQ(Label("SoundSetting"), "SOUND ON");
    Tap("SoundSetting");
    EXPECT_TRUE(SoundEffects::Muted());
    // The two switches store opposite senses: 1 here means muted, while 1 under the music key
    // means on.
    EXPECT_EQ(prefs().GetInt(SoundEffects::kMutedKey), 1);
    EXPECT_EQ(Label("SoundSetting"), "SOUND OFF");
    EXPECT_EQ(Label("MusicSetting"), "MUSIC ON");
    Tap("MusicSetting");
    EXPECT_FALSE(MusicPlayer::MusicOn());
    // The fallback is 1, so a 0 can only come from a value that was really stored.
    EXPECT_EQ(prefs().GetInt(MusicPlayer::kMusicKey, 1), 0);
    EXPECT_EQ(Label("MusicSetting"), "MUSIC OFF");
    EXPECT_TRUE(SoundEffects::Muted()) << "each switch on its own";

    EXPECT_EQ(Label("SensitivitySetting"), "STEERING: NORMAL");
    // Steps follow each other as 1, 2, 0, 1, 2. The four taps go once round and end on HIGH, so
    // the reload further down is checked with a step other than the starting NORMAL.
    const struct {
        int step;
        const char* label;
    } cycle[] = {{2, "STEERING: HIGH"}, {0, "STEERING: LOW"}, {1, "STEERING: NORMAL"}, {2, "STEERING: HIGH"}};
    for (const auto& c : cycle) {
        Tap("SensitivitySetting");
        EXPECT_EQ(prefs().GetInt(SteeringSensitivity::kKey), c.step);
        EXPECT_EQ(Label("SensitivitySetting"), c.label);
        EXPECT_FLOAT_EQ(BallMovement::Instance()->inputSensibility,
                        authored * SteeringSensitivity::Factor(c.step));
    }
    Tap("SettingsBackButton");
    EXPECT_TRUE(Showing("ResumeButton"));

    // The next level's ball steers as set.
    Tap("RestartLevelButton");
    Frames(2);
    EXPECT_FLOAT_EQ(BallMovement::Instance()->inputSensibility, authored * SteeringSensitivity::Factor(2));
    // Only the order of the factors is fixed here, LOW below NORMAL below HIGH, so their values
    // can be tuned without touching this test.
    EXPECT_GT(SteeringSensitivity::Factor(2), SteeringSensitivity::Factor(1));
    EXPECT_LT(SteeringSensitivity::Factor(0), SteeringSensitivity::Factor(1));
}

namespace {

// The boot name also becomes the name of the test instance, so it must be unique and made of
// letters, digits or underscores.
struct ChapterFlowCase {
    const char* boot;
    const char* level;  // the level scene the flow plays first
};

// gtest finds this by argument lookup, so it has to stay in the namespace of ChapterFlowCase.
// Failures then name the boot scene instead of printing raw bytes.
void PrintTo(const ChapterFlowCase& c, std::ostream* os) { *os << c.boot; }

struct PausedChapterLevel : PausedLevel, ::testing::WithParamInterface<ChapterFlowCase> {
    // Unlike Enter, this stops at the tap overlay, and each test taps "TapButton" itself. The boot
    // scene is loaded first and the flow must have moved on to its level three frames later, for
    // instance from "Game" to "ChapterLevel1".
    void EnterFlow() {
        world->SetBuildList({"Game", "GameMono", "LevelMono", "ChapterLevel1", "ChapterLevel2"});
        LoadNow(GetParam().boot);
        Frames(3);
        ASSERT_EQ(ActiveSceneName(), GetParam().level);
        menu = world->FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        Record(BallMovement::OnBallMove);
    }
    // Each flow has a level manager with its own paused state, so the one in charge is picked at
    // every call.
    static bool FlowPaused() {
        return ChapterFlow::IsSingleScene() ? MonosceneLevelManagement::LevelManager::GameIsPaused()
                                            : MultisceneLevelManagement::LevelManager::GameIsPaused();
    }
};

}  // namespace

TEST_P(PausedChapterLevel, PauseFreezesTheFlowsLevelIgnoresTheFingerAndResumesWhereItWas) {
    EnterFlow();
    // The flow's level label carries the stage pips too.
    auto* pips = world->FindObjectOfType<StageProgressHud>();
    ASSERT_NE(pips, nullptr);
    EXPECT_EQ(pips->transform()->parent()->gameObject()->name(), "FlowCanvas");
    // The end stage is not counted: three ordinary stages and an end stage would need three pips.
    // The lower bound of 2 keeps the comparison from passing on an empty level.
    int toPass = 0;
    for (const Stage* st : Level::Stages()) toPass += st->isEndStage ? 0 : 1;
    EXPECT_GE(toPass, 2);
    EXPECT_EQ(pips->total(), toPass);
    // The tap overlay is no play yet: no button, and a lost focus pauses nothing.
    EXPECT_FALSE(Showing("PauseButton"));
    world->SetPaused(true);
    Frames(1);
    world->SetPaused(false);
    EXPECT_FALSE(menu->IsPaused());
    Tap("TapButton");
    Seconds(1.5f);
    // The starting state is checked first, so that the true expected below can be put down to the
    // pause button.
    ASSERT_FALSE(FlowPaused());

    Tap("PauseButton");
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_TRUE(FlowPaused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
    for (const char* b : {"ResumeButton", "RestartLevelButton", "SettingsButton"})
        EXPECT_TRUE(Showing(b)) << b;
    const platform::Vec3 at = BallAt();
    raised.clear();
    SwipeBelowTheCard();
    EXPECT_EQ(BallAt(), at);
    EXPECT_EQ(Count("BallMovement.OnBallMove"), 0) << "no steering while paused";
    Tap("ResumeButton");
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FALSE(FlowPaused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    Seconds(0.5f);
    EXPECT_NE(BallAt(), at) << "the ball bounces on";

    // The window losing focus in play pauses as the button does.
    world->SetPaused(true);
    Frames(1);
    world->SetPaused(false);
    Frames(2);
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_TRUE(FlowPaused());
    Tap("ResumeButton");

    // A pause in a transport's passage: the resume leaves the ball to the
    // transport, without gravity.
    BallMovement* ball = BallMovement::Instance();
    // Set before the pause, so that the resume meets a ball already in transport. Ending the
    // transport must then bring gravity back.
    ball->SetMovingThroughPipes();
    Tap("PauseButton");
    Tap("ResumeButton");
    EXPECT_FALSE(ball->rb->useGravity);
    ball->EndMovingThroughPipes();
    EXPECT_TRUE(ball->rb->useGravity);
}

TEST_P(PausedChapterLevel, RestartLevelReloadsTheFlowsLevelUnfrozenWithNothingStored) {
    EnterFlow();
    Tap("TapButton");
    Seconds(1.5f);
    // The fallback of -1 tells an absent key from a stored 0, so a restart that created the key
    // would be noticed too.
    const int fake = prefs().GetInt("FakeLevel", -1);
    Tap("PauseButton");
    Tap("SettingsButton");
    Tap("SensitivitySetting");
    EXPECT_EQ(prefs().GetInt(SteeringSensitivity::kKey), 2);
    Tap("SettingsBackButton");
    // Taken after the settings are closed, so the growth checked below comes from the restart
    // alone.
    const size_t loadsBefore = loads.size();
    Tap("RestartLevelButton");
    Frames(2);
    ASSERT_GT(loads.size(), loadsBefore);
    EXPECT_EQ(loads.back(), GetParam().level);
    EXPECT_EQ(ActiveSceneName(), GetParam().level);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_EQ(prefs().GetInt("FakeLevel", -1), fake) << "a restart is no advance";
    auto* fresh = world->FindObjectOfType<PauseMenu>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsPaused());
    EXPECT_TRUE(Showing("TapButton")) << "the level waits for its tap again";
    EXPECT_FALSE(Showing("PauseButton"));
}

INSTANTIATE_TEST_SUITE_P(Flows, PausedChapterLevel,
                         ::testing::Values(ChapterFlowCase{"Game", "ChapterLevel1"},
                                           ChapterFlowCase{"GameMono", "LevelMono"}),
                         [](const auto& tp) { return std::string(tp.param.boot); });
